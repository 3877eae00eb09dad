#pragma once

// Test support: running quintavio-archive, or any other program, as a user runs it from a
// shell (but never through one), with the environment the test gives it.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quintavio::test {

// What a run printed and how it ended: `status` is the exit status, or -1 when the
// program crashed, could not start or did not end in time.
struct Run
{
    int status = -1;
    QString out;
    QString err;
    QString all() const { return out + err; }
};

Run runProgram(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
               int timeoutMs = 60000);
// Runs the program with this process's environment and tells whether it ended with status
// 0; when it did not, warns what it printed.
bool runSucceeds(const QString &program, const QStringList &arguments, int timeoutMs = 60000);

// quintavio-archive as this build made it.
QString archiveToolPath();
Run runTool(const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(), int timeoutMs = 60000);

// The system environment with the home folder, and unixODBC's configuration, in `home`:
// the tool never meets the developer's own archive or data sources.
QProcessEnvironment homeEnvironment(const QString &home);

// The real draw history of the shared folder `sharedDir`: its data/ folder's database of
// the early years, export and official text, in the order they are imported; empty when
// any of the three is missing.
QStringList sharedHistoryFiles(const QString &sharedDir);
// Imports the files, in turn, with --prefer-file into the archive behind the current HOME;
// false, warning the tool's complaint, at the first that fails.
bool importHistoryFiles(const QStringList &files, int timeoutMs = 60000);

// Rows as a program prints them: one a line, each line ended.
QString lines(const QStringList &rows);

} // namespace quintavio::test
