#include "report_renderer.h"

#include "common/safe_write.h"
#include "text_fit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace tervox::report {

namespace {

// A line is as thin as a screen pixel: 1/96 inch.
constexpr double kLineTwips = kTwipsPerInch / 96.0;

double twipsToX(const QPaintDevice* device, double twips)
{
    return twips * device->logicalDpiX() / kTwipsPerInch;
}
double twipsToY(const QPaintDevice* device, double twips)
{
    return twips * device->logicalDpiY() / kTwipsPerInch;
}

int alignmentFlags(Align align)
{
    switch (align) {
    case Align::Centre:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

// A one-line box keeps its text on one line, fitted to the box by fitLine;
// a box of several lines, or one that can grow, breaks its text into lines
// within it by fitLines. Nothing is drawn outside its box, so no text runs
// over its neighbours.
int textFlags(Align align)
{
    return alignmentFlags(align) | Qt::AlignTop | Qt::TextSingleLine;
}

bool hasPlaceholders(const QString& text)
{
    return text.contains(QStringLiteral("%d")) || text.contains(QStringLiteral("%p")) ||
           text.contains(QStringLiteral("%P"));
}

// Paints fitted lines from the top of `box`, each aligned within its width.
void paintLines(QPainter& painter, const QRectF& box, const FittedText& fitted, Align align)
{
    painter.setFont(fitted.font);
    for (qsizetype i = 0; i < fitted.lines.size(); ++i) {
        const QRectF line(box.x(), box.y() + i * fitted.lineHeight, box.width(), fitted.lineHeight);
        painter.drawText(line, textFlags(align) | Qt::TextDontClip, fitted.lines.at(i));
    }
}

// Lays the sections out one below the other, starting a new page when the
// next section does not fit above the page footer.
class Paginator {
public:
    Paginator(const ReportJob& job, const QSizeF& page, const QPaintDevice* device)
        : layout_(job.layout), data_(job.data), page_(page), device_(device)
    {
    }

    QList<PageContent> run()
    {
        const Section* footer = layout_.find(Section::PageFooter);
        bodyBottom_ = page_.height() - layout_.margin - (footer ? footer->height : 0);
        const Section* header = layout_.find(Section::PageHeader);
        bodyTop_ = layout_.margin + (header ? header->height : 0);
        openPage();
        emitSection(layout_.find(Section::ReportHeader));
        placePageHeader();
        walk(data_);
        emitSection(layout_.find(Section::ReportFooter));
        closePage();
        return pages_;
    }

private:
    struct Placed {
        QString text;
        bool wrap = false;
        double shift = 0;  // moved down by growing controls above it
        double height = 0; // grown height
        FittedText fitted; // a wrapped text's lines
    };

    void openPage()
    {
        pages_.append(PageContent{});
        y_ = layout_.margin;
        fresh_ = true;
    }

    void placePageHeader()
    {
        if (const Section* header = layout_.find(Section::PageHeader)) place(*header);
        fresh_ = true; // the page header alone never forces another page
    }

    void closePage()
    {
        const Section* footer = layout_.find(Section::PageFooter);
        if (!footer) return;
        y_ = page_.height() - layout_.margin - footer->height;
        place(*footer);
    }

    void emitSection(const Section* section)
    {
        if (!section) return;
        QList<Placed> placed;
        const double height = measure(*section, &placed);
        if (!fresh_ && y_ + height > bodyBottom_) {
            closePage();
            openPage();
            placePageHeader();
        }
        put(*section, placed, height);
        fresh_ = false;
    }

    void place(const Section& section)
    {
        QList<Placed> placed;
        put(section, placed, measure(section, &placed));
    }

    // Group headers and footers frame the records of the levels below; the
    // detail section prints once per record of its level.
    void walk(const RecordSet& set)
    {
        for (const Record& record : set.records) {
            current_.insert(set.member, &record);
            if (const Section* detail = layout_.find(Section::Detail, set.member)) {
                emitSection(detail);
            } else {
                emitSection(layout_.find(Section::GroupHeader, set.member));
                for (const RecordSet& child : record.children)
                    walk(child);
                emitSection(layout_.find(Section::GroupFooter, set.member));
            }
            current_.remove(set.member);
        }
    }

    QString textOfControl(const Section& section, const Control& control) const
    {
        if (control.kind == Control::Label) return control.text;
        if (control.kind == Control::Line) return {};
        const QString member = control.member.isEmpty() ? section.member : control.member;
        const Record* record = current_.value(member.isEmpty() ? data_.member : member);
        return record ? fieldText(record->value(control.field), control.format) : QString();
    }

    // The height a control's lines may take: its own, or for a growing one
    // as much as lets its section end at the foot of the page: this page
    // when the section starts it, else the next, where it will go when it
    // does not fit here.
    double roomFor(const Section& section, const Control& control) const
    {
        if (!control.canGrow) return control.height;
        const double top = fresh_ ? y_ : bodyTop_;
        return std::max<double>(control.height,
                                bodyBottom_ - top - section.height + control.height);
    }

    bool holdsSeveralLines(const Control& control) const
    {
        const QFontMetricsF metrics(fontOf(control.font), device_);
        return control.height * device_->logicalDpiY() / double(kTwipsPerInch) >=
               2 * metrics.lineSpacing();
    }

    // The section's height once its growing controls have taken the lines
    // their texts need; controls below a grown one move down with it.
    double measure(const Section& section, QList<Placed>* placed) const
    {
        QList<double> growth;
        for (const Control& control : section.controls) {
            Placed p;
            p.text = textOfControl(section, control);
            p.height = control.height;
            p.wrap = control.canGrow || holdsSeveralLines(control);
            if (p.wrap && !p.text.isEmpty()) {
                p.fitted = fitLines(p.text, fontOf(control.font), twipsToX(device_, control.width),
                                    twipsToY(device_, roomFor(section, control)), device_);
                if (control.canGrow)
                    p.height = std::max<double>(control.height, p.fitted.height() * kTwipsPerInch /
                                                                    device_->logicalDpiY());
            }
            growth.append(p.height - control.height);
            placed->append(p);
        }
        double most = 0;
        for (int j = 0; j < section.controls.size(); ++j) {
            const Control& c = section.controls.at(j);
            for (int i = 0; i < section.controls.size(); ++i) {
                const Control& above = section.controls.at(i);
                if (i != j && growth.at(i) > 0 && above.top + above.height <= c.top)
                    (*placed)[j].shift = std::max((*placed)[j].shift, growth.at(i));
            }
            most = std::max(most, placed->at(j).shift + growth.at(j));
        }
        return section.height + most;
    }

    void put(const Section& section, const QList<Placed>& placed, double height)
    {
        PageContent& page = pages_.last();
        for (int i = 0; i < section.controls.size(); ++i) {
            const Control& c = section.controls.at(i);
            PlacedItem item;
            item.kind = c.kind == Control::Line ? PlacedItem::Line : PlacedItem::Text;
            item.name = c.name;
            item.rect = QRectF(layout_.margin + c.left, y_ + c.top + placed.at(i).shift, c.width,
                               placed.at(i).height);
            item.text = placed.at(i).text;
            item.placeholders = c.kind == Control::Label && hasPlaceholders(item.text);
            item.font = c.font;
            item.colour = c.colour;
            item.align = c.align;
            item.wrap = placed.at(i).wrap;
            if (item.wrap && !item.placeholders) {
                item.lines = placed.at(i).fitted.lines;
                item.fittedPoints = placed.at(i).fitted.font.pointSizeF();
            }
            page.items.append(item);
        }
        y_ += height;
    }

    const Layout& layout_;
    const RecordSet& data_;
    QSizeF page_;
    const QPaintDevice* device_;
    QList<PageContent> pages_;
    QHash<QString, const Record*> current_;
    double y_ = 0;
    double bodyTop_ = 0; // below the page header
    double bodyBottom_ = 0;
    bool fresh_ = true; // nothing but the page header on the page so far
};

} // namespace

QList<PageContent> paginate(const ReportJob& job, const QSizeF& pageTwips,
                            const QPaintDevice* device)
{
    return Paginator(job, pageTwips, device).run();
}

void paintPage(QPainter& painter, const PageContent& content, int page, int pages,
               const RenderOptions& options)
{
    const QPaintDevice* device = painter.device();
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    for (const PlacedItem& item : content.items) {
        const QRectF box(twipsToX(device, item.rect.x()), twipsToY(device, item.rect.y()),
                         twipsToX(device, item.rect.width()), twipsToY(device, item.rect.height()));
        if (item.kind == PlacedItem::Line) {
            QPen pen(item.colour);
            pen.setWidthF(twipsToX(device, kLineTwips));
            painter.setPen(pen);
            painter.drawLine(box.topLeft(), box.bottomRight());
            continue;
        }
        const QString text =
            item.placeholders ? expandPlaceholders(item.text, page, pages, today) : item.text;
        if (text.isEmpty()) continue;
        painter.setPen(item.colour);
        const QFont font = fontOf(item.font);
        if (item.wrap) {
            FittedText fitted;
            if (item.placeholders) {
                fitted = fitLines(text, font, box.width(), box.height(), device);
            } else {
                fitted.font = font;
                fitted.font.setPointSizeF(item.fittedPoints);
                fitted.lines = item.lines;
                fitted.lineHeight = QFontMetricsF(fitted.font, device).height();
            }
            painter.save();
            painter.setClipRect(box, Qt::IntersectClip);
            paintLines(painter, box, fitted, item.align);
            painter.restore();
            continue;
        }
        // A box lower than its font's line keeps the whole line in sight.
        paintLines(painter, box, fitLine(text, font, box.width(), device), item.align);
    }
}

QPaintDevice* PagedDeviceTarget::device()
{
    return device_;
}

bool PagedDeviceTarget::newPage()
{
    return device_->newPage();
}

int renderReport(const ReportJob& job, PageTarget& target, const RenderOptions& options,
                 QString* error)
{
    QPaintDevice* device = target.device();
    const QSizeF pageTwips(double(device->width()) * kTwipsPerInch / device->logicalDpiX(),
                           double(device->height()) * kTwipsPerInch / device->logicalDpiY());
    const QList<PageContent> pages = paginate(job, pageTwips, device);
    QPainter painter;
    if (!painter.begin(device)) {
        if (error) *error = QStringLiteral("The report could not be drawn on its device.");
        return 0;
    }
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0 && !target.newPage()) {
            if (error) *error = QStringLiteral("A new page could not be started.");
            return 0;
        }
        paintPage(painter, pages.at(i), i + 1, int(pages.size()), options);
    }
    painter.end();
    return int(pages.size());
}

int renderReport(const ReportJob& job, QPagedPaintDevice* device, const RenderOptions& options,
                 QString* error)
{
    PagedDeviceTarget target(device);
    return renderReport(job, target, options, error);
}

int writePdf(const ReportJob& job, const QString& path, const QString& databasePath,
             const RenderOptions& options, QString* error)
{
    int pages = 0;
    const QString failure = safeWrite(path, databasePath, [&](QIODevice& file) {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(job.layout.caption);
        writer.setCreator(QStringLiteral("Tervox"));
        QString why;
        pages = renderReport(job, &writer, options, &why);
        return pages > 0 ? QString() : why;
    });
    if (!failure.isEmpty()) {
        if (error) *error = failure;
        return 0;
    }
    return pages;
}

} // namespace tervox::report
