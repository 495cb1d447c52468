/*
 * A widget that holds one GanttData and paints it with paintGantt over its whole rectangle, asking
 * for a repaint whenever new data arrives.
 */
#include "gantt_chart.h"

#include <QPainter>

namespace tervox {

GanttChart::GanttChart(QWidget* parent) : QWidget(parent)
{
    // The width follows the layout, and the height stays at what ganttHeight asks for the widget's
    // font.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GanttChart::setData(GanttData data)
{
    data_ = std::move(data);
    update();
}

QSize GanttChart::sizeHint() const
{
    return {800, ganttHeight(font())};
}

QSize GanttChart::minimumSizeHint() const
{
    return {300, ganttHeight(font())};
}

void GanttChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintGantt(p, rect(), data_);
}

} // namespace tervox
