#include "tools/ArchiveTool.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quintavio-archive"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return quintavio::ArchiveTool::run(arguments);
}
