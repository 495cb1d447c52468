#pragma once
// A project's costing in its own project row, the effort the estimation
// summary holds for it, and the project names to choose from. Projects are
// found by name without regard to letter case; the first row of a name is
// the one read and written.

#include "cost_rows.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace tervox {

// Project names in insertion order, each once (letter case aside).
QStringList costingProjectNames(QSqlDatabase db, QString* error);

// Effort of the project in the estimation summary, as text with two
// decimals ("0" when empty or 0); nothing when the summary has no row.
std::optional<QString> summaryEffortText(QSqlDatabase db, const QString& projectName,
                                         QString* error);

// The stored costing; nothing when no project has this name.
std::optional<StoredCosting> loadStoredCosting(QSqlDatabase db, const QString& projectName,
                                               QString* error);

// Writes the cost per person day and the ten rows (leading numbers for the
// figures, "" with 0 and 0 for an empty row). `found` tells whether the
// project exists; nothing is written when it does not.
QString saveCosting(QSqlDatabase db, const QString& projectName, const QString& costPerDay,
                    const CostRows& rows, bool* found);

} // namespace tervox
