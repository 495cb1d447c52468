#pragma once
// The phase plan as a bar chart over the calendar: one bar per phase,
// weekends and holidays shaded, today marked. Painted onto any QPainter, so
// the window, a picture file and a test all draw the same chart.

#include "phases.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;
class QRect;

namespace tervox {

struct GanttData {
    PhasePlan plan{};
    HolidaySet holidays;
    QDate today;
    bool empty = true; // nothing computed yet
};

// A heading of the chart and the box it is drawn in.
struct ChartLabel {
    QRectF box;
    QString text;
};

// The month headings of the chart drawn over `area` in `font`: one per month
// shown, within the span of that month's days, in the longest form that fits
// there ("March 2027", "Mar 2027", "Mar"); none for a month too narrow for
// any of them. So a plan starting on the last day of a month shows no heading
// over that one day rather than two headings printed over each other.
QList<ChartLabel> ganttMonthLabels(const QRect& area, const GanttData& data, const QFont& font);

// Height the chart needs for its eight rows, headings and legend.
int ganttHeight(const QFont& font);

void paintGantt(QPainter& painter, const QRect& area, const GanttData& data);

// The chart as a picture of the given width.
QImage renderGantt(const GanttData& data, int width, const QFont& font);

} // namespace tervox
