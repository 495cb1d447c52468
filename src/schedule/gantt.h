#pragma once
// The phase plan as a bar chart over the calendar: one bar per phase,
// weekends and holidays shaded, today marked. Painted onto any QPainter, so
// the window, a picture file and a test all draw the same chart.

#include "phases.h"

#include <QDate>
#include <QImage>

class QPainter;
class QRect;

namespace tervox {

struct GanttData {
    PhasePlan plan{};
    HolidaySet holidays;
    QDate today;
    bool empty = true; // nothing computed yet
};

// Height the chart needs for its eight rows, headings and legend.
int ganttHeight(const QFont& font);

void paintGantt(QPainter& painter, const QRect& area, const GanttData& data);

// The chart as a picture of the given width.
QImage renderGantt(const GanttData& data, int width, const QFont& font);

} // namespace tervox
