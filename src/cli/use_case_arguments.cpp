/*
 * Turns command-line text into a use case's complexity class and its three actor counts, throwing
 * UsageError with the option's name on bad input.
 */
#include "use_case_arguments.h"

#include "estimation/ucp.h"

namespace tervox::cli {

QString complexityArgument(const QString& given, const QString& what)
{
    // Returns the spelling from ucp::kClasses rather than what was typed, so "  simple" yields the
    // class exactly as listed.
    for (const QString& c : ucp::kClasses)
        if (QString::compare(c, given.trimmed(), Qt::CaseInsensitive) == 0) return c;
    throw UsageError(what + QStringLiteral(" needs one of: ") +
                     ucp::kClasses.join(QStringLiteral(", ")));
}

void takeActorCounts(const QString& given, const QString& what, estimation::EntryTexts* entry)
{
    // "1, 2 ,3" splits into three trimmed counts, while "1,2" or "1,2,3,4" is refused. The entry
    // is written only after all three counts pass, so a failure leaves it unchanged.
    QStringList counts = given.split(u',');
    if (counts.size() != 3) throw UsageError(what + QStringLiteral(" needs SIMPLE,AVERAGE,COMPLEX"));
    for (QString& c : counts) {
        c = c.trimmed();
        if (isNegativeNumber(c) || !estimation::fitsActorCountBox(c))
            throw UsageError(what + QStringLiteral(": each count takes digits and points, at "
                                                   "most %1 characters")
                                        .arg(estimation::kActorCountLength));
    }
    entry->actorsSimple = counts.at(0);
    entry->actorsAverage = counts.at(1);
    entry->actorsComplex = counts.at(2);
}

} // namespace tervox::cli
