#pragma once
// The preview window of a report: its pages as they will print, with "Print"
// and "Export PDF". It is an ordinary (non-modal) window: inside the main
// window when the caller is, else a window of its own over the caller's.

#include "report_model.h"
#include "ui/task_window.h"

#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace tervox {

class ReportPreview : public TaskWindow {
    Q_OBJECT
public:
    ReportPreview(const AppContext& context, report::ReportJob job, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Shows another run of the report (fresh data, new captions).
    void setJob(report::ReportJob job);
    const report::ReportJob& job() const { return job_; }

    // "Export PDF": asks for a file and writes the report into it.
    void exportPdf();
    // "Print": the printer dialog, then the report onto the chosen printer.
    void print();

private:
    void paintRequested(QPrinter* printer);

    report::ReportJob job_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* view_ = nullptr;
};

// Shows `job` in the preview window of its layout, reusing that window when it
// is open already. Returns the window.
ReportPreview* showReportPreview(const AppContext& context, report::ReportJob job, QWidget* caller);

} // namespace tervox
