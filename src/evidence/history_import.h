#pragma once
// Importing the history of projects estimated elsewhere from a CSV file: a
// header row naming the columns (name; aucp, or uaw, uucw, tcf and ecf;
// actual_days or actual_hours; optionally type and completed), then one row
// per project, each name once (letter case ignored). A file with any bad row
// imports nothing.

#include "common/csv.h"
#include "evidence_store.h"

#include <QSqlDatabase>

namespace tervox::evidence {

struct BadLine {
    int line = 0;
    QString reason;
};

struct ParsedHistory {
    QList<HistoryRow> rows;
    QString error;           // the file as a whole cannot be used
    QList<BadLine> badLines; // every bad row, in file order
    bool ok() const { return error.isEmpty() && badLines.isEmpty(); }
    // The error, or a first line saying nothing was imported followed by one
    // line per bad row ("line 4: aucp is not a number: \"abc\"").
    QString message() const;
};

// Checks every row of a read table; hours become person days at `hoursPerDay`.
ParsedHistory parseHistory(const csv::Table& table, double hoursPerDay);

struct ImportOutcome {
    bool ok = false;
    int imported = 0;
    int replaced = 0;            // earlier rows of the same name replaced
    QString message;             // what happened, for the user
    bool databaseFailed = false; // the message is the engine's
};

// Reads, checks and stores a history file in one transaction.
ImportOutcome importHistoryFile(const QSqlDatabase& db, const QString& path);

} // namespace tervox::evidence
