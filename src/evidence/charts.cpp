/*
 * Paints the scatter and tornado charts into a given rectangle from plain data, each inside
 * save/restore so the caller's painter state comes back unchanged. The scatter rounds both axes up
 * to steps from axisStep, then draws grid, tick labels, axis titles, the fitted line D = k x AUCP,
 * one dot per project and a legend. The tornado puts a vertical line at the project's effort and,
 * for each factor, draws bars to the efforts with its rating one point lower and one point higher.
 * Those bars are scaled so the largest change spans half the free width. Both charts show a
 * message instead when there is nothing to plot.
 */
#include "charts.h"

#include "common/numbers.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tervox::evidence {

namespace {

const QColor kAxis(90, 90, 90);
const QColor kGrid(220, 220, 220);
const QColor kProject(66, 120, 190);
const QColor kHistory(230, 140, 40);
const QColor kFitted(200, 40, 40);
const QColor kLess(70, 150, 90);
const QColor kMore(200, 70, 60);

// Rounding to six decimals first keeps tick values built by repeated addition, such as 0.1 + 0.1 +
// 0.1, from printing floating-point noise.
QString axisText(double value)
{
    return textOf(roundHalfEven(value, 6));
}

void paintMessage(QPainter& p, const QRect& area, const QString& text)
{
    p.setPen(kAxis);
    p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}

} // namespace

double axisStep(double maximum, int wanted)
{
    // Written as !(maximum > 0) so that zero, negative and NaN maxima all fall back to a step of
    // 1.
    if (!(maximum > 0) || wanted < 1) return 1;
    const double raw = maximum / wanted;
    // power is the largest power of ten not above raw. For maximum 430 and wanted 5: raw is 86 and
    // power is 10; 86 exceeds 10, 20 and 50, so the step is 100. For maximum 230: raw is 46, and
    // the step is 50.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power) return factor * power;
    // Reached when raw lies above 5 x power; the step is then the next power of ten.
    return 10 * power;
}

void paintScatter(QPainter& p, const QRect& area, const ScatterData& data)
{
    p.save();
    p.fillRect(area, Qt::white);
    if (data.observations.isEmpty()) {
        paintMessage(p, area, QStringLiteral("No completed projects yet."));
        p.restore();
        return;
    }
    const QFontMetrics fm(p.font());
    double maxX = 0, maxY = 0;
    for (const Observation& o : data.observations) {
        maxX = std::max(maxX, o.aucp);
        maxY = std::max(maxY, o.days);
    }
    // Widens the vertical range so the fitted line at the largest AUCP stays within the data
    // range.
    if (data.k) maxY = std::max(maxY, *data.k * maxX);
    const double stepX = axisStep(maxX, 5);
    const double stepY = axisStep(maxY, 5);
    // A little room beyond the largest point, so no point sits on the frame.
    maxX = std::ceil(maxX * 1.04 / stepX) * stepX;
    // For example, maxX 430 with step 100 gives 430 x 1.04 = 447.2, then ceil(4.472) = 5, so the
    // axis ends at 500.
    maxY = std::ceil(maxY * 1.04 / stepY) * stepY;

    // The left margin holds the widest y label (the top value), one line height for the rotated
    // axis title, and a gap.
    const int left = area.left() + fm.horizontalAdvance(axisText(maxY)) + fm.height() + 12;
    const int bottom = area.bottom() - 2 * fm.height() - 8;
    const QRect plot(QPoint(left, area.top() + fm.height()), QPoint(area.right() - 12, bottom));
    // Maps data to pixels with the origin at the plot's bottom left; y is subtracted from the
    // bottom because screen y grows downward.
    auto at = [&](double x, double y) {
        return QPointF(plot.left() + x / maxX * plot.width(),
                       plot.bottom() - y / maxY * plot.height());
    };

    // The half-step slack in the bound still draws the last tick at maxX when repeated addition
    // lands a hair above it.
    for (double x = 0; x <= maxX + stepX / 2; x += stepX) {
        const QPointF foot = at(x, 0);
        p.setPen(kGrid);
        p.drawLine(foot, at(x, maxY));
        p.setPen(kAxis);
        p.drawText(QRectF(foot.x() - 40, foot.y() + 4, 80, fm.height()), Qt::AlignHCenter,
                   axisText(x));
    }
    for (double y = 0; y <= maxY + stepY / 2; y += stepY) {
        const QPointF start = at(0, y);
        p.setPen(kGrid);
        p.drawLine(start, at(maxX, y));
        p.setPen(kAxis);
        p.drawText(
            QRectF(area.left(), start.y() - fm.height() / 2.0, left - area.left() - 6, fm.height()),
            Qt::AlignRight | Qt::AlignVCenter, axisText(y));
    }
    p.setPen(kAxis);
    p.drawLine(at(0, 0), at(maxX, 0));
    p.drawLine(at(0, 0), at(0, maxY));
    p.drawText(QRect(plot.left(), bottom + fm.height() + 6, plot.width(), fm.height()),
               Qt::AlignHCenter, QStringLiteral("Adjusted use case points"));
    p.save();
    // After rotating by -90 degrees the title reads bottom to top; the rect is centred on the
    // translated origin, which sits at the plot's vertical middle.
    p.translate(area.left() + fm.height(), plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.height() / 2, -fm.height(), plot.height(), fm.height()),
               Qt::AlignHCenter, QStringLiteral("Actual person days"));
    p.restore();

    // Antialiasing starts only here, so the grid and axis lines above are drawn without it.
    p.setRenderHint(QPainter::Antialiasing);
    if (data.k) {
        p.setPen(QPen(kFitted, 2));
        // The line stops at whichever frame edge it meets first. With maxX 500 and maxY 1000: k =
        // 2 gives endX 500 (right edge); k = 4 gives endX 250 (top edge).
        const double endX = std::min(maxX, maxY / *data.k);
        p.drawLine(at(0, 0), at(endX, *data.k * endX));
    }
    // The dot radius grows with the font, with a floor of 3 pixels.
    const double radius = std::max(3.0, fm.height() / 5.0);
    auto dot = [&](const QPointF& centre, const QColor& colour) {
        p.setPen(colour.darker(140));
        p.setBrush(colour);
        p.drawEllipse(centre, radius, radius);
    };
    // Dots are drawn in list order, so later projects cover earlier ones where they overlap.
    for (const Observation& o : data.observations)
        dot(at(o.aucp, o.days), o.history ? kHistory : kProject);

    // Legend in the top left corner of the plot.
    double x = plot.left() + 8;
    // y is the centre line of the legend dots; the text baseline at 290 is lowered by half the
    // ascent so the text centres on it.
    const double y = plot.top() + fm.height() / 2.0 + 4;
    auto legend = [&](const QString& text) {
        p.setPen(kAxis);
        p.drawText(QPointF(x, y + fm.ascent() / 2.0 - 1), text);
        x += fm.horizontalAdvance(text) + 14;
    };
    dot(QPointF(x + radius, y), kProject);
    x += 2 * radius + 4;
    legend(QStringLiteral("This database"));
    dot(QPointF(x + radius, y), kHistory);
    x += 2 * radius + 4;
    legend(QStringLiteral("History"));
    // The line sample appears only when a fitted line was drawn.
    if (data.k) {
        p.setPen(QPen(kFitted, 2));
        p.drawLine(QPointF(x, y), QPointF(x + 16, y));
        x += 20;
        legend(QStringLiteral("Fitted"));
    }
    p.restore();
}

int tornadoHeight(const QFont& font, int rows)
{
    const QFontMetrics fm(font);
    // One row per factor plus the heading row, the legend row and one row to spare, each a line
    // height plus 6 pixels.
    return (rows + 3) * (fm.height() + 6);
}

namespace {

// A bar: its colour says whether the effort goes down or up, its fill whether
// the rating went one point lower (solid) or higher (hatched).
void paintBar(QPainter& p, const QRectF& bar, const QColor& colour, bool ratingLower)
{
    // Solid means the rating went one point lower.
    if (ratingLower) {
        p.fillRect(bar, colour);
        return;
    }
    // A hatched bar is a pale fill under a full-colour diagonal hatch, with a one-pixel outline
    // pulled in so it stays inside the bar.
    p.fillRect(bar, colour.lighter(170));
    p.fillRect(bar, QBrush(colour, Qt::BDiagPattern));
    p.save();
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.restore();
}

// The legend along the bottom row.
void paintTornadoLegend(QPainter& p, const QRect& row, const QFontMetrics& fm)
{
    const double swatch = fm.height() * 1.2;
    double x = row.left() + 4;
    const double top = row.top() + (row.height() - fm.height()) / 2.0;
    auto entry = [&](const QString& text, const QColor& colour, bool ratingLower) {
        paintBar(p, QRectF(x, top, swatch, fm.height()), colour, ratingLower);
        x += swatch + 4;
        p.setPen(kAxis);
        p.drawText(QRectF(x, row.top(), fm.horizontalAdvance(text) + 2, row.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
        x += fm.horizontalAdvance(text) + 16;
    };
    // The rating's move in grey, as it goes with either colour.
    entry(kTornadoLegend.at(0), kAxis, true);
    entry(kTornadoLegend.at(1), kAxis, false);
    entry(kTornadoLegend.at(2), kLess, true);
    entry(kTornadoLegend.at(3), kMore, true);
}

} // namespace

void paintTornado(QPainter& p, const QRect& area, const std::optional<Sensitivity>& data)
{
    p.save();
    p.fillRect(area, Qt::white);
    // Both a missing sensitivity and one without factors show the message.
    if (!data || data->factors.isEmpty()) {
        paintMessage(p, area,
                     QStringLiteral("No effort to vary: the project has no productivity."));
        p.restore();
        return;
    }
    const QFontMetrics fm(p.font());
    const int rowH = fm.height() + 6;
    int labelWidth = 0;
    for (const FactorSwing& f : data->factors)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(f.factor + u' ' + f.description));
    // The label column is capped at a third of the width, so long descriptions are elided rather
    // than squeezing the bars.
    labelWidth = std::min(labelWidth + 12, area.width() / 3);
    // A value column of this width sits on each side of the bar area, for the effort labels.
    const int valueWidth = fm.horizontalAdvance(QStringLiteral("00000.00")) + 8;
    double widest = 0;
    for (const FactorSwing& f : data->factors)
        widest = std::max(widest, f.largestChange(data->effort));
    // With no change anywhere this avoids dividing by zero; every bar is then skipped at 394
    // anyway.
    if (widest == 0) widest = 1;
    // centre is the middle of the bar area between the label column plus the left value column and
    // the right value column. For width 900, labels 200 and values 70: the bar area is 560, half
    // is 280, and centre is left + 550.
    const double centre =
        area.left() + labelWidth + valueWidth + (area.width() - labelWidth - 2 * valueWidth) / 2.0;
    const double half = (area.width() - labelWidth - 2 * valueWidth) / 2.0;
    // The project's effort maps to centre, and an effort that differs by widest maps to exactly
    // half a bar area to either side.
    auto xOf = [&](double effort) { return centre + (effort - data->effort) / widest * half; };

    p.setPen(Qt::black);
    p.drawText(QRect(area.left(), area.top(), area.width(), rowH), Qt::AlignCenter,
               QStringLiteral("Effort %1 person days; each rating one point lower and higher")
                   .arg(textOf(data->effort)));
    int top = area.top() + rowH;
    for (const FactorSwing& f : data->factors) {
        p.setPen(Qt::black);
        p.drawText(QRect(area.left() + 4, top, labelWidth - 8, rowH),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(f.factor + u' ' + f.description, Qt::ElideRight, labelWidth - 8));
        for (const bool ratingLower : {true, false}) {
            const double effort = ratingLower ? f.effortDown : f.effortUp;
            // A rating move that leaves the effort unchanged gets no bar and no label.
            if (effort == data->effort) continue;
            const double x = xOf(effort);
            const QRectF bar(std::min(x, centre), top + 3, std::abs(x - centre), rowH - 6);
            // Green is less effort for every factor, whichever way its rating moved.
            paintBar(p, bar, effort < data->effort ? kLess : kMore, ratingLower);
            p.setPen(Qt::black);
            // The value label sits just beyond the bar's outer end: left of it for less effort,
            // right of it for more.
            const bool leftSide = effort < data->effort;
            p.drawText(QRectF(leftSide ? x - valueWidth : x + 4, top, valueWidth - 4, rowH),
                       (leftSide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       textOf(effort));
        }
        top += rowH;
    }
    p.setPen(QPen(kAxis, 1));
    // Drawn after the bars, so the centre line stays visible across every factor row.
    p.drawLine(QPointF(centre, area.top() + rowH), QPointF(centre, top));
    paintTornadoLegend(p, QRect(area.left(), top, area.width(), rowH), fm);
    p.restore();
}

} // namespace tervox::evidence
