#pragma once
// Rows of an import, each with the line it came from and its verdict (empty
// when accepted): how many were refused, and the refusals as the user reads
// them.

#include "common/text_input.h"

#include <QStringList>

namespace tervox::interchange {

template <typename Rows> int refusedIn(const Rows& rows)
{
    int n = 0;
    for (const auto& r : rows)
        if (!r.accepted()) ++n;
    return n;
}

// "Line N: verdict" for the first `max` refused rows, one per line, and how
// many more there are.
template <typename Rows> QString refusalsIn(const Rows& rows, int max)
{
    QStringList out;
    for (const auto& r : rows) {
        if (r.accepted()) continue;
        if (out.size() == max) {
            out << QStringLiteral("... and %1 more.").arg(refusedIn(rows) - max);
            break;
        }
        out << lineMessage(r.line, r.verdict);
    }
    return out.join(u'\n');
}

} // namespace tervox::interchange
