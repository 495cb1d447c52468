#pragma once
// Runs a program of the build (tervox-cli, a helper script) or a real program
// that checks our files, for a test, and keeps its exit status and both
// outputs.

#include <QString>
#include <QStringList>

namespace tervox::test {

struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

// `environment` adds or replaces variables ("NAME=value") for the program.
ProcessRun runProcess(const QString& program, const QStringList& args,
                      const QStringList& environment = {});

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
