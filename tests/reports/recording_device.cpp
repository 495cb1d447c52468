/*
 * Records what a report draws instead of painting it, so report tests can check texts and lines by
 * page and position. RecordingEngine receives each text item and line from QPainter and appends it
 * to RecordingDevice's public lists, in device coordinates and tagged with the device's current
 * page. RecordingTarget gives the renderer that device and advances its page counter on each
 * newPage. draw connects the two, runs renderReport and copies the records into a Drawing, whose
 * queries filter, order and measure them afterwards.
 */
#include "recording_device.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <climits>

namespace tervox::test {

namespace {

class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating operations through other calls, so text
    // reaches drawTextItem as text rather than as shapes.
    explicit RecordingEngine(RecordingDevice* device)
        : QPaintEngine(QPaintEngine::AllFeatures), device_(device)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // No state is kept here; the draw calls read the transform and pen from painter() at the
    // moment of drawing.
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // Mapping through the painter's transform turns a point in the renderer's coordinates into
        // twips on the page, whatever translation or scale is in force.
        device_->texts.append({device_->page, item.text(), painter()->transform().map(p),
                               item.font(), painter()->pen().color()});
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            device_->lines.append({device_->page, painter()->transform().map(lines[i])});
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            device_->lines.append({device_->page, painter()->transform().map(QLineF(lines[i]))});
    }
    Type type() const override { return QPaintEngine::User; }

private:
    RecordingDevice* device_;
};

class RecordingTarget : public report::PageTarget {
public:
    explicit RecordingTarget(RecordingDevice* device) : device_(device) {}
    QPaintDevice* device() override { return device_; }
    bool newPage() override
    {
        // Only the counter moves; records made after this call carry the next page number.
        ++device_->page;
        return true;
    }

private:
    RecordingDevice* device_;
};

} // namespace

RecordingDevice::RecordingDevice(QSizeF pageTwips)
    : size_(pageTwips), engine_(std::make_unique<RecordingEngine>(this))
{
}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const
{
    return engine_.get();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return int(size_.width());
    case PdmHeight:
        return int(size_.height());
    case PdmWidthMM:
        // Twips to millimetres: 11906 × 25.4 / 1440 ≈ 210.01, truncated to 210, and 16838 gives
        // 297.
        return int(size_.width() * 25.4 / 1440);
    case PdmHeightMM:
        return int(size_.height() * 25.4 / 1440);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 1440;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

QStringList Drawing::textsOn(int page) const
{
    QStringList out;
    for (const DrawnText& t : texts)
        if (t.page == page) out << t.text;
    return out;
}

QStringList Drawing::readingOrder(int page) const
{
    QList<DrawnText> on;
    for (const DrawnText& t : texts)
        if (t.page == page) on << t;
    // Sorted by base line, then by left end; the sort is stable, so texts at the same point keep
    // their drawing order.
    std::stable_sort(on.begin(), on.end(), [](const DrawnText& a, const DrawnText& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QStringList out;
    for (const DrawnText& t : on)
        out << t.text;
    return out;
}

std::optional<DrawnText> Drawing::find(const QString& text, int page) const
{
    for (const DrawnText& t : texts)
        if (t.text == text && (page == 0 || t.page == page)) return t;
    return std::nullopt;
}

int Drawing::count(const QString& text) const
{
    return int(std::count_if(texts.begin(), texts.end(),
                             [&](const DrawnText& t) { return t.text == text; }));
}

QStringList Drawing::collisions(QSizeF pageTwips) const
{
    // A device of the page size gives QFontMetricsF the 1440-dot resolution the texts were laid
    // out at.
    const RecordingDevice device(pageTwips);
    QList<QRectF> ink;
    for (const DrawnText& t : texts) {
        const QFontMetricsF fm(t.font, &device);
        // The ink box runs from the ascent above the base line to the descent below it and spans
        // the text's horizontal advance; ink keeps the same indexes as texts.
        ink << QRectF(t.at.x(), t.at.y() - fm.ascent(), fm.horizontalAdvance(t.text),
                      fm.ascent() + fm.descent());
    }
    QStringList found;
    const QRectF page(QPointF(0, 0), pageTwips);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!page.contains(ink.at(i))) found << texts.at(i).text + QStringLiteral(" / edge");
        // Each pair is tested once, and only when both are on the same page; the overlap must
        // exceed one twip in both directions.
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            if (texts.at(i).page != texts.at(j).page) continue;
            // A twip of touching is not printing over.
            const QRectF both = ink.at(i).intersected(ink.at(j));
            if (both.width() > 1 && both.height() > 1)
                found << texts.at(i).text + QStringLiteral(" / ") + texts.at(j).text;
        }
    }
    return found;
}

Drawing draw(const report::ReportJob& job, QSizeF pageTwips, QDate today)
{
    RecordingDevice device(pageTwips);
    RecordingTarget target(&device);
    QString error;
    Drawing d;
    d.pages = report::renderReport(job, target, report::RenderOptions{today}, &error);
    d.texts = device.texts;
    d.lines = device.lines;
    return d;
}

} // namespace tervox::test
