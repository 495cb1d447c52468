/*
 * Thin widgets that keep a copy of their chart data and leave all drawing to the shared painters
 * in charts.cpp, so a widget paints exactly what any other painter target would. Setting data
 * stores it and schedules a repaint.
 */
#include "chart_widgets.h"

#include <QPainter>

namespace tervox {

ScatterPlot::ScatterPlot(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(240, 180);
}

void ScatterPlot::setData(evidence::ScatterData data)
{
    data_ = std::move(data);
    update();
}

void ScatterPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    evidence::paintScatter(p, rect(), data_);
}

TornadoChart::TornadoChart(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void TornadoChart::setData(std::optional<evidence::Sensitivity> data)
{
    data_ = std::move(data);
    // The tornado's preferred height follows its number of factor rows, so the layout must be told
    // the size hint changed before the repaint.
    updateGeometry();
    update();
}

QSize TornadoChart::sizeHint() const
{
    return {560, evidence::tornadoHeight(font(), data_ ? int(data_->factors.size()) : 1)};
}

void TornadoChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    evidence::paintTornado(p, rect(), data_);
}

} // namespace tervox
