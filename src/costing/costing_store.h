#pragma once
// A project's costing in its own project row, the effort the estimation
// summary holds for it, and the project names to choose from. Projects are
// found by name without regard to letter case; the first row of a name is
// the one read and written.

#include "cost_rows.h"
#include "store/result.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace tervox {

// The project names to choose from are the project directory's
// DistinctIgnoringCase list (store/project_directory.h).

// Effort of the project in the estimation summary, as text with two
// decimals ("0" when empty or 0); nothing when the summary has no row.
Result<std::optional<QString>> summaryEffortText(const QSqlDatabase& db,
                                                 const QString& projectName);
// The same text for a summary row's stored effort.
QString effortTextOf(const QVariant& pd);

// The stored costing; nothing when no project has this name.
Result<std::optional<StoredCosting>> loadStoredCosting(const QSqlDatabase& db,
                                                       const QString& projectName);

// Writes the cost per person day and the ten rows (leading numbers for the
// figures, "" with 0 and 0 for an empty row). False, with nothing written,
// when no project has this name.
Result<bool> saveCosting(const QSqlDatabase& db, const QString& projectName,
                         const QString& costPerDay, const CostRows& rows);

} // namespace tervox
