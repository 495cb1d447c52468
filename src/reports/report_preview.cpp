/*
 * Shows a report job in a window built around a print preview widget that draws its pages on
 * demand by rendering the job onto a shared printer. The same job and printer serve the "Print"
 * action, and the job alone serves "Export PDF", which writes a separate PDF file.
 * showReportPreview keys windows by layout name, held as the object name. It reuses the matching
 * preview inside an MDI area or among the caller's top-level window's direct children, and
 * otherwise creates one.
 */
#include "report_preview.h"

#include "report_renderer.h"
#include "ui/export_file.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace tervox {

namespace {

report::RenderOptions optionsOf(const AppContext& context)
{
    report::RenderOptions options;
    // Without a clock the date stays unset, and the renderer then prints the current date.
    if (context.clock) options.today = context.clock->today();
    return options;
}

// A file name made of the caption: anything that could change the path goes.
QString pdfNameFor(const QString& caption)
{
    QString name = caption.trimmed();
    // Trimming comes first, then every character outside the list becomes "_", so "Costs: A/B"
    // gives "Costs_ A_B.pdf". A caption of only spaces trims to empty and gives "Report.pdf".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _-]")), QStringLiteral("_"));
    if (name.isEmpty()) name = QStringLiteral("Report");
    return name + QStringLiteral(".pdf");
}

} // namespace

ReportPreview::ReportPreview(const AppContext& context, report::ReportJob job, QWidget* parent)
    : TaskWindow(context, parent), job_(std::move(job)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // showReportPreview finds this window again by this name.
    setObjectName(job_.layout.name);
    setWindowTitle(job_.layout.caption);
    printer_->setFullPage(true); // the layouts bring their own margins
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setDocName(job_.layout.caption);

    // The view asks for pages through paintRequested whenever it needs them, painting onto the
    // same printer that print() uses.
    view_ = new QPrintPreviewWidget(printer_.get(), this);
    view_->setObjectName(QStringLiteral("preview"));
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintRequested);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tools"));
    const auto add = [&](const QString& name, const QString& text, auto slot) {
        QAction* a = tools->addAction(text);
        a->setObjectName(name);
        // Connecting with this as context ends each connection when the window is destroyed.
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("actPrint"), QStringLiteral("&Print"), [this] { print(); });
    add(QStringLiteral("actExportPdf"), QStringLiteral("Export &PDF"), [this] { exportPdf(); });
    tools->addSeparator();
    add(QStringLiteral("actZoomIn"), QStringLiteral("Zoom &In"), [this] { view_->zoomIn(); });
    add(QStringLiteral("actZoomOut"), QStringLiteral("Zoom &Out"), [this] { view_->zoomOut(); });
    add(QStringLiteral("actFitWidth"), QStringLiteral("Fit &Width"),
        [this] { view_->fitToWidth(); });
    add(QStringLiteral("actWholePage"), QStringLiteral("Whole P&age"),
        [this] { view_->fitInView(); });
    tools->addSeparator();
    add(QStringLiteral("actClose"), QStringLiteral("&Close"), [this] { closeWindow(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(view_);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setJob(report::ReportJob job)
{
    job_ = std::move(job);
    // The name is refreshed so later lookups match the new layout. updatePreview then makes the
    // view request its pages again from the new job.
    setObjectName(job_.layout.name);
    setWindowTitle(job_.layout.caption);
    printer_->setDocName(job_.layout.caption);
    view_->updatePreview();
}

void ReportPreview::paintRequested(QPrinter* printer)
{
    QString error;
    // renderReport returns 0 pages only on failure, with the reason in error.
    if (report::renderReport(job_, printer, optionsOf(context()), &error) == 0)
        reportFailure(error);
}

void ReportPreview::exportPdf()
{
    // Without a prompter no file can be chosen, so nothing happens.
    if (!prompter()) return;
    // Only for the last export folder: without a connection the chooser
    // starts in the home folder.
    if (context().database && !connection().isOpen()) (void)connection().conopen(nullptr);
    QString path =
        chooseExportFile(prompter(), db(), QStringLiteral("Export PDF"),
                         pdfNameFor(job_.layout.caption), QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty()) return;
    // The check ignores case, so "costs.PDF" is kept as it is, while "costs" becomes "costs.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    QString error;
    if (report::writePdf(job_, path, context().databasePath, optionsOf(context()), &error) == 0)
        reportFailure(error);
}

void ReportPreview::print()
{
    // open() keeps the dialog non-modal. The dialog deletes itself when closed, and printing
    // happens only if it is accepted.
    auto* dialog = new QPrintDialog(printer_.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] {
        // Full page is applied again after the dialog, so the layout's margins stay the only
        // margins.
        printer_->setFullPage(true);
        view_->print();
    });
    dialog->open();
}

ReportPreview* showReportPreview(const AppContext& context, report::ReportJob job, QWidget* caller)
{
    // The name is copied first because job is moved away below.
    const QString name = job.layout.name;
    QMdiArea* area = nullptr;
    // Walks up the caller's parents to the nearest MDI area, if any.
    for (QWidget* w = caller; w && !area; w = w->parentWidget())
        area = qobject_cast<QMdiArea*>(w);

    if (area) {
        for (QMdiSubWindow* sub : area->subWindowList()) {
            auto* open = qobject_cast<ReportPreview*>(sub->widget());
            if (!open || open->objectName() != name) continue;
            // An open preview of the same layout takes the new job instead of a second window
            // being opened.
            open->setJob(std::move(job));
            area->setActiveSubWindow(sub);
            return open;
        }
        // The preview is created without a parent; addSubWindow gives it its sub-window, and both
        // delete themselves on close.
        auto* preview = new ReportPreview(context, std::move(job));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area->addSubWindow(preview);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        area->setActiveSubWindow(sub);
        return preview;
    }

    // Without an MDI area, previews belong to the caller's top-level window. Only its direct
    // children are searched, which is where this function places new previews.
    QWidget* host = caller ? caller->window() : nullptr;
    if (host) {
        for (auto* open : host->findChildren<ReportPreview*>(name, Qt::FindDirectChildrenOnly)) {
            open->setJob(std::move(job));
            open->raise();
            return open;
        }
    }
    auto* preview = new ReportPreview(context, std::move(job), host);
    // The window flag makes the preview a separate window while the host still owns it. With no
    // caller, the host is null and the preview has no parent.
    preview->setWindowFlag(Qt::Window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->resize(900, 760);
    preview->show();
    preview->raise();
    return preview;
}

} // namespace tervox
