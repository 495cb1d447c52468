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

} // namespace tervox::test
