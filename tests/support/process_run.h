#pragma once
// Runs a program of the build (tervox-cli, a helper script) for a test and
// keeps its exit status and both outputs.

#include <QString>
#include <QStringList>

namespace tervox::test {

struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

ProcessRun runProcess(const QString& program, const QStringList& args);

} // namespace tervox::test
