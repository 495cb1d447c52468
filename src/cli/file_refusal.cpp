/*
 * Reports a file refused for its rows on stderr: a summary line, then each refused line indented
 * two spaces. It returns kExitBadInput.
 */
#include "file_refusal.h"

namespace tervox::cli {

int refuseFile(Context& ctx, const QString& file, const QString& summary,
               const QString& refusedLines)
{
    ctx.err << "tervox-cli: " << file << ": " << summary << "\n";
    for (const QString& line : refusedLines.split(u'\n'))
        ctx.err << "  " << line << "\n";
    return kExitBadInput;
}

} // namespace tervox::cli
