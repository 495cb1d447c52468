#pragma once
// The detailed schedule: 54 activities from the activity template laid over
// the phase plan. Rows 2-28 are the analysts' chain from the start of
// requirements analysis, rows 29-50 the programmers' chain from the start of
// system design, rows 51-53 run side by side after row 50, and row 54 closes
// the project after both.

#include "phases.h"

#include <QList>
#include <QString>

namespace tervox {

inline constexpr int kDetailRowCount = 54;

// One row of the activity template as stored: the activity and its share of
// the requirements-analysis duration, in percent, as text.
struct TemplateRow {
    QString task;
    QString percentage;
};

struct DetailRow {
    int slNo = 0;
    QString activity;
    float duration = 0;
    SerialDay start = 0;
    SerialDay end = 0;
    QString predecessor; // a row number, "50, 53", or empty
    QString resources;   // "Analysts -2", "Programmers -4", or empty
};

struct DetailInputs {
    PhasePlan plan;   // the last phase computation
    QString analysts; // the resource fields as typed
    QString programmers;
    HolidaySet holidays;
};

// The 54 rows, or an empty list and `error` set when the template holds
// fewer than 54 rows (only the first 54 are used when it holds more).
QList<DetailRow> build_detail_rows(const QList<TemplateRow>& templateRows,
                                   const DetailInputs& inputs, QString* error);

} // namespace tervox
