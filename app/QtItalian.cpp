#include "app/QtItalian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quintavio {

bool installQtItalian(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    // qtbase_it holds the texts of Qt's widgets and dialogs; "qt_it" would also bring
    // the other modules' catalogues, which the window does not use.
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace quintavio
