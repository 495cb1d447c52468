#pragma once
// A data folder (on the server pass, with its server database) holding the
// sample project "Billing System" as `tervox-cli demo` makes it, and
// tervox-cli run on it: what most command line tests start from.

#include "process_run.h"
#include "test_env.h"

namespace tervox::test {

class SampleFolder {
public:
    // `cli` is the tervox-cli program under test.
    explicit SampleFolder(const QString& cli);

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // tervox-cli with --data-dir of this folder (and its server database).
    ProcessRun run(const QStringList& args, const ProcessSetup& setup = {}) const;
    // Fixed SQL on the folder's database, from the test's own connection.
    void exec(const QString& sql) const { dir_.run({sql}); }
    const TestDataFolder& folder() const { return dir_; }

private:
    QString cli_;
    TestDataFolder dir_;
};

} // namespace tervox::test
