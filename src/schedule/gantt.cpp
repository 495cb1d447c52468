/*
 * Draws the phase plan as a Gantt chart: a two-row header of months and day numbers, one bar per
 * phase, shaded weekend and holiday columns, a line for today and a legend underneath. layoutFor
 * turns the area, the plan and the font metrics into a Layout that maps serial days to x positions
 * and phases to rows, and every painting helper reads only that Layout. paintGantt calls the
 * helpers in a fixed order between save and restore, so the painter's pen, brush and font come
 * back unchanged. renderGantt sizes an image by ganttHeight and paints into it, and
 * ganttMonthLabels returns the month headings worked out from the same layout.
 */
#include "gantt.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tervox {

namespace {

const QColor kWeekend(232, 232, 232);
const QColor kHoliday(255, 214, 170);
const QColor kToday(214, 40, 40);
const QColor kGrid(210, 210, 210);
const QColor kMonthLine(150, 150, 150);
const QColor kAnalysts(66, 120, 190);
const QColor kProgrammers(70, 150, 90);
const QColor kFixed(120, 120, 140);

// Requirements and design share the analysts' colour, and construction, testing and documentation
// share the programmers' colour; every other phase takes the fixed-length colour.
QColor barColour(int phase)
{
    switch (phase) {
    case Requirements:
    case Design:
        return kAnalysts;
    case Construction:
    case Testing:
    case Documentation:
        return kProgrammers;
    default:
        return kFixed;
    }
}

// Adds ten pixels of padding to the text height; the header, the phase rows and ganttHeight all
// build on this one height.
int rowHeight(const QFontMetrics& fm)
{
    return fm.height() + 10;
}

struct Layout {
    QRect area;
    int labelWidth = 0;
    int rowH = 0;
    int headerH = 0;
    double firstDay = 0; // serial of the first column
    int days = 0;
    double dayWidth = 0;

    double xOf(double serial) const
    {
        return area.left() + labelWidth + (serial - firstDay) * dayWidth;
    }
    int rowTop(int phase) const { return area.top() + headerH + phase * rowH; }
    int chartBottom() const { return rowTop(kPhaseCount); }
};

Layout layoutFor(const QRect& area, const GanttData& data, const QFontMetrics& fm)
{
    Layout l;
    l.area = area;
    l.rowH = rowHeight(fm);
    l.headerH = 2 * l.rowH;
    for (const QString& name : kPhaseNames)
        l.labelWidth = std::max(l.labelWidth, fm.horizontalAdvance(name));
    l.labelWidth += 16;
    double first = data.plan[0].start;
    double last = data.plan[0].end;
    for (const PhaseRow& row : data.plan) {
        first = std::min({first, row.start, row.end});
        last = std::max({last, row.start, row.end});
    }
    // Today is shown too when the plan starts within a month of it.
    if (data.today.isValid()) {
        const double today = serialOf(data.today);
        // Only a today that falls before the plan, and by no more than 31 days, widens the chart;
        // a today after the plan is not added, and paintToday then skips it.
        if (today < first && first - today <= 31) first = today;
    }
    // The chart begins one day before the earliest date and ends one day after the latest. For
    // example, first 45000 and last 45010 give firstDay 44999 and 45010 - 44999 + 2 = 13 days, so
    // the chart covers 44999 to 45011.
    l.firstDay = std::floor(first) - 1;
    // A plan longer than ten years is cut off rather than drawn day by day.
    l.days = static_cast<int>(std::clamp(std::floor(last) - l.firstDay + 2, 1.0, 3660.0));
    l.dayWidth = double(area.width() - l.labelWidth) / l.days;
    return l;
}

void paintDayColumns(QPainter& p, const Layout& l, const GanttData& data, const QFontMetrics& fm)
{
    const int top = l.area.top() + l.rowH;
    const int bottom = l.chartBottom();
    // A step of 1 labels every day when a column fits "00" plus 4 pixels, a step of 7 labels
    // Mondays when a week fits, and a step of 0 labels no days. With "00" 14 pixels wide, a day
    // width of 18 gives 1, 3 gives 7 (21 ≥ 18), and 2 gives 0.
    const int every = l.dayWidth >= fm.horizontalAdvance(QStringLiteral("00")) + 4       ? 1
                      : l.dayWidth * 7 >= fm.horizontalAdvance(QStringLiteral("00")) + 4 ? 7
                                                                                         : 0;
    for (int i = 0; i < l.days; ++i) {
        const double day = l.firstDay + i;
        const QRectF column(l.xOf(day), top, l.dayWidth, bottom - top);
        // A holiday that falls on a weekend is shaded as a holiday.
        if (data.holidays.contains(day))
            p.fillRect(column, kHoliday);
        else if (isWeekend(day))
            p.fillRect(column, kWeekend);
        const QDate date = dateOf(day);
        // Grid lines are left out below six pixels per day, and they start under the day-number
        // row.
        if (l.dayWidth >= 6) {
            p.setPen(kGrid);
            p.drawLine(QPointF(column.left(), top + l.rowH), QPointF(column.left(), bottom));
        }
        const bool labelled = every == 1 || (every == 7 && date.dayOfWeek() == Qt::Monday);
        if (labelled) {
            p.setPen(Qt::black);
            // A weekly label gets a box seven days wide, aligned left, so a Monday's number may
            // run past its own narrow column.
            p.drawText(QRectF(column.left(), top, l.dayWidth * every, l.rowH),
                       every == 1 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter),
                       QString::number(date.day()));
        }
        // Month boundaries run up through the month row, except at the first column, which is the
        // chart's left edge.
        if (date.day() == 1 && i > 0) {
            p.setPen(kMonthLine);
            p.drawLine(QPointF(column.left(), l.area.top()), QPointF(column.left(), bottom));
        }
    }
}

QFont headingFont(QFont font)
{
    font.setBold(true);
    return font;
}

QList<ChartLabel> monthLabels(const Layout& l, const QFont& font)
{
    const QFontMetricsF fm(headingFont(font));
    // Where each month shown starts, as a day of the chart.
    QList<int> starts;
    // The first column always opens a month span, even when it falls in the middle of a month.
    for (int i = 0; i < l.days; ++i)
        if (i == 0 || dateOf(l.firstDay + i).day() == 1) starts << i;
    QList<ChartLabel> labels;
    for (qsizetype m = 0; m < starts.size(); ++m) {
        const int first = starts.at(m);
        const int end = m + 1 < starts.size() ? starts.at(m + 1) : l.days;
        const double left = l.xOf(l.firstDay + first) + 3;
        const QRectF box(left, l.area.top(), l.xOf(l.firstDay + end) - left - 3, l.rowH);
        const QDate date = dateOf(l.firstDay + first);
        // Takes the longest date form that fits the span; a month too narrow even for the short
        // month name gets no label.
        for (const char* form : {"MMMM yyyy", "MMM yyyy", "MMM"}) {
            const QString text = QLocale().toString(date, QString::fromLatin1(form));
            if (fm.horizontalAdvance(text) <= box.width()) {
                labels.append({box, text});
                break;
            }
        }
    }
    return labels;
}

void paintBars(QPainter& p, const Layout& l, const GanttData& data)
{
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        const PhaseRow& row = data.plan[phase];
        const int top = l.rowTop(phase);
        p.setPen(Qt::black);
        p.drawText(QRect(l.area.left() + 6, top, l.labelWidth - 8, l.rowH),
                   Qt::AlignLeft | Qt::AlignVCenter, row.name);
        p.setPen(kGrid);
        p.drawLine(l.area.left(), top + l.rowH, l.area.right(), top + l.rowH);
        const QColor colour = barColour(phase);
        const double barTop = top + l.rowH * 0.22;
        const double barHeight = l.rowH * 0.56;
        // An end before the start means the phase has no working days.
        if (row.end < row.start) {
            // No working time: a milestone on the day it would start.
            const double x = l.xOf(row.start);
            const double mid = barTop + barHeight / 2;
            const double half = barHeight / 2;
            QPainterPath diamond;
            diamond.moveTo(x, mid - half);
            diamond.lineTo(x + half, mid);
            diamond.lineTo(x, mid + half);
            diamond.lineTo(x - half, mid);
            diamond.closeSubpath();
            p.fillPath(diamond, colour);
            continue;
        }
        // The end day is inclusive, hence the + 1; the width is at least two pixels so a one-day
        // bar stays visible at narrow scales.
        const QRectF bar(l.xOf(row.start), barTop,
                         std::max(2.0, (row.end + 1 - row.start) * l.dayWidth), barHeight);
        p.setPen(colour.darker(130));
        p.setBrush(colour);
        p.drawRoundedRect(bar, 3, 3);
        p.setBrush(Qt::NoBrush);
    }
}

void paintToday(QPainter& p, const Layout& l, const QDate& today)
{
    if (!today.isValid()) return;
    const double day = serialOf(today);
    // A today outside the drawn days gets no line; the + 0.5 places the line in the middle of that
    // day's column.
    if (day < l.firstDay || day >= l.firstDay + l.days) return;
    const double x = l.xOf(day + 0.5);
    p.setPen(QPen(kToday, 2));
    p.drawLine(QPointF(x, l.area.top() + l.rowH), QPointF(x, l.chartBottom()));
}

void paintLegend(QPainter& p, const Layout& l, const QFontMetrics& fm)
{
    int x = l.area.left() + 6;
    const int top = l.chartBottom() + 6;
    const int box = fm.height() - 4;
    auto entry = [&](const QColor& colour, const QString& text, bool line) {
        if (line) {
            p.setPen(QPen(colour, 2));
            p.drawLine(x + box / 2, top, x + box / 2, top + box);
        } else {
            p.fillRect(QRect(x, top + 2, box, box - 2), colour);
        }
        p.setPen(Qt::black);
        x += box + 4;
        p.drawText(QRect(x, top, fm.horizontalAdvance(text) + 2, fm.height()),
                   Qt::AlignLeft | Qt::AlignTop, text);
        x += fm.horizontalAdvance(text) + 16;
    };
    entry(kAnalysts, QStringLiteral("Analysts"), false);
    entry(kProgrammers, QStringLiteral("Programmers"), false);
    entry(kFixed, QStringLiteral("Fixed length"), false);
    entry(kWeekend, QStringLiteral("Weekend"), false);
    entry(kHoliday, QStringLiteral("Holiday"), false);
    entry(kToday, QStringLiteral("Today"), true);
}

} // namespace

QList<ChartLabel> ganttMonthLabels(const QRect& area, const GanttData& data, const QFont& font)
{
    if (data.empty) return {};
    return monthLabels(layoutFor(area, data, QFontMetrics(font)), font);
}

int ganttHeight(const QFont& font)
{
    const QFontMetrics fm(font);
    // Counts two header rows plus one row per phase, then one line of text and 14 pixels for the
    // legend, which starts 6 pixels below the chart.
    return rowHeight(fm) * (kPhaseCount + 2) + fm.height() + 14;
}

void paintGantt(QPainter& p, const QRect& area, const GanttData& data)
{
    p.save();
    p.fillRect(area, Qt::white);
    const QFontMetrics fm(p.font());
    // With no plan, the area is only cleared to white.
    if (data.empty) {
        p.restore();
        return;
    }
    const Layout l = layoutFor(area, data, fm);
    paintDayColumns(p, l, data, fm);
    const QFont plain = p.font();
    p.setPen(Qt::black);
    p.setFont(headingFont(plain));
    // The plain font is passed because monthLabels makes it bold itself when it measures.
    for (const ChartLabel& label : monthLabels(l, plain))
        p.drawText(label.box, Qt::AlignLeft | Qt::AlignVCenter, label.text);
    p.setFont(plain);
    paintBars(p, l, data);
    paintToday(p, l, data.today);
    // The label-column divider and the header's bottom edge are drawn last, so they sit over the
    // day columns and the bars.
    p.setPen(kMonthLine);
    p.drawLine(l.area.left() + l.labelWidth, l.area.top(), l.area.left() + l.labelWidth,
               l.chartBottom());
    p.drawLine(l.area.left(), l.area.top() + l.headerH, l.area.right(), l.area.top() + l.headerH);
    paintLegend(p, l, fm);
    p.restore();
}

QImage renderGantt(const GanttData& data, int width, const QFont& font)
{
    // The image is filled white first because it is created without initialised pixels.
    QImage image(width, ganttHeight(font), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setRenderHint(QPainter::Antialiasing);
    paintGantt(p, image.rect(), data);
    return image;
}

} // namespace tervox
