#pragma once
// The banded renderer: lays a report layout out over its record tree, page by
// page, and paints the pages onto any paint device. Layout is done first for
// the whole report, so the total number of pages ("%P") is known before the
// first page is painted.

#include "report_model.h"
#include "report_text.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;

namespace tervox::report {

struct RenderOptions {
    QDate today; // printed for "%d"; today's date when not set
};

// One thing drawn on a page, in twips from the page's top left corner.
struct PlacedItem {
    enum Kind { Text, Line };
    Kind kind = Text;
    QString name;              // the control it comes from
    QRectF rect;               // text box, or the line from top left to bottom right
    QString text;              // field value, or label caption with its placeholders
    bool placeholders = false; // "%d", "%p", "%P" are replaced when painted
    FontStyle font;
    QColor colour;
    Align align = Align::Left;
    bool wrap = false; // breaks into lines within its box; else one line
    // A wrapped text as it was fitted while laying the page out: its lines
    // and their font size. Empty for a text fitted when it is painted (one
    // line, or a caption whose placeholders change from page to page).
    QStringList lines;
    double fittedPoints = 0;
};

struct PageContent {
    QList<PlacedItem> items;
};

// Lays `job` out on pages of `pageTwips`, measuring text as it will be drawn
// on `device`. Always gives at least one page.
QList<PageContent> paginate(const ReportJob& job, const QSizeF& pageTwips,
                            const QPaintDevice* device);

// Paints one laid-out page; `page` counts from 1.
void paintPage(QPainter& painter, const PageContent& content, int page, int pages,
               const RenderOptions& options);

// Where the pages of a report go: the device painted on and how to start the
// next page. The painter stays active across pages.
class PageTarget {
public:
    virtual ~PageTarget() = default;
    virtual QPaintDevice* device() = 0;
    virtual bool newPage() = 0;
};

class PagedDeviceTarget : public PageTarget {
public:
    explicit PagedDeviceTarget(QPagedPaintDevice* device) : device_(device) {}
    QPaintDevice* device() override;
    bool newPage() override;

private:
    QPagedPaintDevice* device_;
};

// Renders the whole report; the number of pages, or 0 with `error` set. The
// device's whole area is the page: the layout's own margins are applied here.
int renderReport(const ReportJob& job, PageTarget& target, const RenderOptions& options,
                 QString* error);
int renderReport(const ReportJob& job, QPagedPaintDevice* device, const RenderOptions& options,
                 QString* error);

// Renders the report into a PDF file of A4 pages, written whole or not at
// all and never over the database at `databasePath` or one of its own files;
// the number of pages, or 0 with `error` set.
int writePdf(const ReportJob& job, const QString& path, const QString& databasePath,
             const RenderOptions& options, QString* error);

} // namespace tervox::report
