#pragma once
// The schedule window's bar chart of the phase plan (see gantt.h).

#include "gantt.h"

#include <QWidget>

namespace tervox {

class GanttChart : public QWidget {
    Q_OBJECT
public:
    explicit GanttChart(QWidget* parent = nullptr);

    void setData(GanttData data);
    const GanttData& data() const { return data_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GanttData data_;
};

} // namespace tervox
