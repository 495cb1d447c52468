/*
 * Fills a fresh data folder by running the CLI's demo command at construction, ending the test
 * program if it fails.
 */
#include "sample_folder.h"

namespace tervox::test {

SampleFolder::SampleFolder(const QString& cli) : cli_(cli)
{
    const ProcessRun demo = run({QStringLiteral("demo")});
    if (demo.status != 0) qFatal("demo failed: %s", qPrintable(demo.err));
}

ProcessRun SampleFolder::run(const QStringList& args, const ProcessSetup& setup) const
{
    return runProcess(cli_, QStringList{QStringLiteral("--data-dir"), path()} + args, setup);
}

} // namespace tervox::test
