/*
 * Runs programs to their end and collects exit code and output, chiefly for the archive's
 * command-line tool. runProgram() does the work; runTool() supplies the tool's path, and
 * importHistoryFiles() calls that once per file. Each call blocks until the program ends or its
 * time runs out.
 */
#include "support/ToolRun.h"

#include <QFileInfo>
#include <QProcess>

namespace quintavio::test {

Run runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
               int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    // Waiting also fails when the program could not be started. A crash leaves no meaningful exit
    // code, so in these cases the Run goes back as constructed, without the output.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        // Waits for the killed process to be gone before QProcess is destroyed, which would
        // otherwise warn that it is still running.
        process.waitForFinished();
        return run;
    }
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool runSucceeds(const QString &program, const QStringList &arguments, int timeoutMs)
{
    const Run run = runProgram(program, arguments, QProcessEnvironment::systemEnvironment(), timeoutMs);
    if (run.status != 0)
        qWarning("%s failed: %s", qPrintable(program), qPrintable(run.all().trimmed()));
    return run.status == 0;
}

QString archiveToolPath()
{
    // The path is fixed at build time by a macro that must expand to a string literal.
    return QStringLiteral(QUINTAVIO_ARCHIVE_TOOL);
}

Run runTool(const QStringList &arguments, const QProcessEnvironment &environment, int timeoutMs)
{
    return runProgram(archiveToolPath(), arguments, environment, timeoutMs);
}

QProcessEnvironment homeEnvironment(const QString &home)
{
    // Starts from the system's environment, so PATH and the rest stay, and redirects the same
    // three variables as TempHome.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("ODBCINI"), home + QStringLiteral("/odbc.ini"));
    env.insert(QStringLiteral("ODBCSYSINI"), home);
    return env;
}

QStringList sharedHistoryFiles(const QString &sharedDir)
{
    QStringList files;
    for (const char *name : {"lotto-1871-1900.sqlite3", "lotto.csv", "storico.txt"}) {
        const QString path = sharedDir + QStringLiteral("/data/") + QLatin1String(name);
        // One missing file empties the whole answer, so a caller gets the full set or nothing.
        if (!QFileInfo::exists(path))
            return {};
        files << path;
    }
    return files;
}

bool importHistoryFiles(const QStringList &files, int timeoutMs)
{
    // Files are imported in the order given, and timeoutMs applies to each one separately. A
    // failure stops the loop without undoing earlier imports.
    for (const QString &file : files) {
        const Run imported = runTool({QStringLiteral("import"), QStringLiteral("--prefer-file"), file},
                                     QProcessEnvironment::systemEnvironment(), timeoutMs);
        if (imported.status != 0) {
            qWarning("import %s: %s", qPrintable(file), qPrintable(imported.all()));
            return false;
        }
    }
    return true;
}

QString lines(const QStringList &rows)
{
    // The last row ends with a newline too: "a" and "b" give "a\nb\n", and an empty list gives a
    // single newline.
    return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace quintavio::test
