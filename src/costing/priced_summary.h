#pragma once
// The estimation summary of all projects with what a script needs beside each
// row: the project's dates as registered and its price as the costing shows
// it. The summary is read as rebuilt; nothing is written.

#include "store/result.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariant>
#include <functional>
#include <optional>

namespace tervox {

struct PricedSummaryRow {
    QVariant id; // texts and numbers as the summary holds them; null is empty
    QVariant name;
    QVariant technique;
    QVariant size;
    // The effort in person days; null also for a use case points project
    // without a productivity, which has no effort (the summary holds 0 for it).
    QVariant effort;
    QDate start; // as registered; invalid when none is stored
    QDate end;
    // The project cost as the costing shows it ("16528.00"): the effort at
    // the stored cost per person day plus every cost item. None for a
    // project never costed (the cost report prints no total for it either).
    std::optional<QString> cost;
};

// Every summary row in the order it was written, one at a time, with the
// project row it was built from (the first of its identifier and name).
Result<> forEachPricedSummaryRow(const QSqlDatabase& db,
                                 const std::function<void(const PricedSummaryRow&)>& row);

} // namespace tervox
