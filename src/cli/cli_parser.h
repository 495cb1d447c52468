#pragma once
// Finds the command named among the arguments, parses its declared options
// and arguments, answers `--help` from the declarations and runs it.

#include <QStringList>
#include <QTextStream>
#include <memory>

namespace tervox::cli {

// Runs the command the arguments (without the program name) name and returns
// its exit status. Throws UsageError for bad input.
int dispatch(QStringList args, QTextStream& out, QTextStream& err);

struct Session;
// The same within `session` (a batch, the sample): the command works on the
// session's database over its connection, and may not name another one.
int dispatchIn(std::shared_ptr<Session> session, QStringList args, QTextStream& out,
               QTextStream& err);

} // namespace tervox::cli
