#pragma once
// A paint device for report tests: 1440 dots per inch, so one dot is one
// twip, and a paint engine that records every text and line drawn, per page.

#include "reports/report_model.h"
#include "reports/report_renderer.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <memory>
#include <optional>

namespace tervox::test {

struct DrawnText {
    int page; // from 1
    QString text;
    QPointF at; // left end of the base line, in twips from the page's corner
    QFont font;
    QColor colour;
};

struct DrawnLine {
    int page;
    QLineF line;
};

class RecordingDevice : public QPaintDevice {
public:
    // A4 by default.
    explicit RecordingDevice(QSizeF pageTwips = QSizeF(11906, 16838));
    ~RecordingDevice() override;
    QPaintEngine* paintEngine() const override;

    QList<DrawnText> texts;
    QList<DrawnLine> lines;
    int page = 1;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF size_;
    std::unique_ptr<QPaintEngine> engine_;
};

// What a report drew: its pages, texts and lines.
struct Drawing {
    int pages = 0;
    QList<DrawnText> texts;
    QList<DrawnLine> lines;

    QStringList textsOn(int page) const;
    // Texts of the page in reading order (top to bottom, left to right).
    QStringList readingOrder(int page) const;
    // The first text equal to `text` (on `page` when given).
    std::optional<DrawnText> find(const QString& text, int page = 0) const;
    int count(const QString& text) const;
    // Texts printed over each other or past the page's edge, as "A / B" or
    // "A / edge": where each text's ink would be, measured at the device's
    // resolution.
    QStringList collisions(QSizeF pageTwips = QSizeF(11906, 16838)) const;
};

// Renders a report onto a recording device of the given page size.
Drawing draw(const report::ReportJob& job, QSizeF pageTwips = QSizeF(11906, 16838),
             QDate today = QDate(2026, 1, 2));

} // namespace tervox::test
