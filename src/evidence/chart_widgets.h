/*
 * Two chart widgets, each holding the data last passed to setData and exposing it read-only.
 * Painting covers the whole widget rect through paintScatter or paintTornado.
 */
#pragma once
// Widgets that show the evidence charts (see charts.h).

#include "charts.h"

#include <QWidget>

namespace tervox {

class ScatterPlot : public QWidget {
    Q_OBJECT
public:
    explicit ScatterPlot(QWidget* parent = nullptr);
    void setData(evidence::ScatterData data);
    const evidence::ScatterData& data() const { return data_; }
    // A fixed preferred size works because the scatter scales to any rect, unlike the tornado,
    // whose height follows its row count.
    QSize sizeHint() const override { return {420, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    evidence::ScatterData data_;
};

class TornadoChart : public QWidget {
    Q_OBJECT
public:
    explicit TornadoChart(QWidget* parent = nullptr);
    void setData(std::optional<evidence::Sensitivity> data);
    const std::optional<evidence::Sensitivity>& data() const { return data_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Empty when there is no sensitivity; the painter then draws a centred message instead of
    // bars.
    std::optional<evidence::Sensitivity> data_;
};

} // namespace tervox
