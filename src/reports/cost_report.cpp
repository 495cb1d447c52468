/*
 * Runs the cost report for one named project: checks the name, opens the connection if needed and
 * has prepareCostReport update the summary and Report_costing. It then builds the report job and
 * shows it in the preview. Every failure is told through the prompter and returns false.
 */
#include "cost_report.h"

#include "cost_report_data.h"
#include "report_data.h"
#include "report_preview.h"

namespace tervox {

bool costreport_print(const AppContext& ctx, ConClass& con, const QString& projectName,
                      QWidget* parent, bool rebuilt)
{
    if (projectName.trimmed().isEmpty()) {
        ctx.prompter->information(kAppTitle, QStringLiteral("No project selected"));
        return false;
    }
    if (!con.isOpen() && !con.conopen(ctx.prompter)) return false;
    // The flag is turned around into the update mode: a caller that rebuilt the summary just
    // before asks only for a refresh.
    const Result<CostReportSource> source = prepareCostReport(
        con.cn(), projectName, rebuilt ? SummaryUpdate::Refresh : SummaryUpdate::Rebuild);
    if (!source) {
        ctx.prompter->plain(kAppTitle, source.error());
        return false;
    }
    if (!source->found) {
        ctx.prompter->information(kAppTitle, QStringLiteral("Wrong Project Name"));
        return false;
    }
    // The report reads through a fresh connection, as every report does.
    if (!con.conopen(ctx.prompter)) return false;
    Result<report::ReportJob> job = report::costEstimationReport(con.cn(), source->projectId,
                                                                 source->organisation, projectName);
    if (!job) {
        ctx.prompter->plain(kAppTitle, job.error());
        return false;
    }
    showReportPreview(ctx, std::move(*job), parent);
    return true;
}

} // namespace tervox
