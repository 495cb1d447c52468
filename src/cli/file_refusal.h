#pragma once
// A file refused for its rows: one summary line on stderr, then every
// refused line of the file indented on a line of its own; exit status 2.

#include "cli_command.h"

namespace tervox::cli {

int refuseFile(Context& ctx, const QString& file, const QString& summary,
               const QString& refusedLines);

} // namespace tervox::cli
