#pragma once
// Runs a program of the build (tervox-cli, a helper script) or a real program
// that checks our files, for a test, and keeps its exit status and both
// outputs.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace tervox::test {

struct ProcessRun {
    int status = -1; // -1 when the program crashed or was stopped
    QString out;
    QString err;
    bool finished = false; // false when it was stopped for running too long
};

// What a program is given besides its arguments; a list of variables alone
// converts to it.
struct ProcessSetup {
    ProcessSetup(QStringList variables = {}) : environment(std::move(variables)) {}
    // Variables ("NAME=value") added to the test's own or replacing them.
    QStringList environment;
    // The test's variables the program does not get (before `environment`).
    QStringList unset;
    // The test's own folder when empty.
    QString workingDirectory;
    // Written to the program's standard input, which is then closed (it
    // stays open when there is nothing to write).
    QByteArray input;
    // How long it may run before it is stopped.
    int timeoutMs = 120000;
};

ProcessRun runProcess(const QString& program, const QStringList& args,
                      const ProcessSetup& setup = {});

// A program that runs beside the test's own work; finishProcess waits for it
// for at most `timeoutMs` and stops it when it runs longer.
std::unique_ptr<QProcess> startProcess(const QString& program, const QStringList& args,
                                       const ProcessSetup& setup = {});
ProcessRun finishProcess(QProcess& process, int timeoutMs = 120000);

// Variables that make a program read and write UTF-8 whatever locales the
// machine has generated (the tests' own locale may not exist for it).
QStringList utf8Environment();

// Tests that check our files with real programs fail when a program is
// absent, never skip, and say which Debian package brings it.
//
// Empty when `program` runs with `args` and exits 0, else what to install.
QString missingProgram(const QString& program, const QStringList& args, const QString& package);
// The path of a program on PATH, or empty.
QString findProgram(const QString& name);
// What to install when `name` is not on PATH.
QString notInstalled(const QString& name, const QString& package);
// The path of a program a test's helper needs; when it is absent the test
// program ends with notInstalled's message.
QString requiredProgram(const QString& name, const QString& package);

} // namespace tervox::test

// Declares `path` as the program `name`; fails the test, naming the Debian
// package that brings it, when it is not installed.
#define TERVOX_REQUIRE_PROGRAM(path, name, debianPackage)                                          \
    const QString path = tervox::test::findProgram(QStringLiteral(name));                          \
    QVERIFY2(!path.isEmpty(), qPrintable(tervox::test::notInstalled(                               \
                                  QStringLiteral(name), QStringLiteral(debianPackage))))
