#include "desktop/DesktopOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace quintavio {

DesktopOpener::Opener &DesktopOpener::replacement()
{
    static Opener opener;
    return opener;
}

DesktopOpener::FailureReport &DesktopOpener::failureReport()
{
    static FailureReport report;
    return report;
}

void DesktopOpener::setFailureReport(FailureReport report)
{
    failureReport() = std::move(report);
}

void DesktopOpener::reportFailure(const QString &fileName, const QString &reason)
{
    if (const FailureReport &report = failureReport()) {
        report(QStringLiteral("The picture was written to \"%1\", but no program could open it: %2. "
                              "Open the file with an image viewer, or install one together with "
                              "xdg-utils.")
                   .arg(QDir::toNativeSeparators(fileName), reason));
    }
}

void DesktopOpener::open(const QString &fileName)
{
    if (const Opener &opener = replacement()) {
        opener(fileName);
        return;
    }
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        reportFailure(fileName, QStringLiteral("xdg-open (package xdg-utils) is not installed"));
        return;
    }
    // The file name is one argument of xdg-open, never read by a shell. xdg-open ends at
    // once when it hands the file to the desktop, or stays while a viewer it started
    // runs; its status says whether any program took the file. Nothing waits for it.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(xdgOpen);
    process->setArguments({fileName});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, fileName](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code != 0)
            reportFailure(fileName, QStringLiteral("xdg-open found no program for it (status %1)").arg(code));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, fileName](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            reportFailure(fileName, QStringLiteral("xdg-open could not be started"));
            process->deleteLater();
        }
    });
    process->start();
}

void DesktopOpener::setOpenerForTests(Opener opener)
{
    replacement() = std::move(opener);
}

} // namespace quintavio
