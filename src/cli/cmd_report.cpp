// tervox-cli report: one of the reports rendered into a PDF file, with the
// layouts and data the preview windows show.

#include "cli_command.h"
#include "common/safe_write.h"
#include "reports/cost_report_data.h"
#include "reports/estimation_summary.h"
#include "reports/evidence_report.h"
#include "reports/report_data.h"
#include "reports/report_renderer.h"
#include "store/con_class.h"
#include "store/organisation.h"
#include "store/project_directory.h"

#include <QGuiApplication>
#include <QJsonObject>

namespace tervox::cli {
namespace {

// Renders one of five reports into a PDF file. The kind, the --pdf name, the refused-target check,
// the --project requirement and the presence of a GUI application are all checked before the
// database is opened. One of four builders then makes the report job: the two project kinds share
// projectJob, and each of the others has its own. writePdf draws the job with today's date. A
// non-empty error text from it becomes a usage error; otherwise the caption and page count are
// printed.
const QString kUseCasePoints = QStringLiteral("Use Case Points");
const QStringList kKinds = {QStringLiteral("summary"), QStringLiteral("project-summary"),
                            QStringLiteral("project-detail"), QStringLiteral("cost"),
                            QStringLiteral("evidence")};

// The summary of all project estimates, after rebuilding the summary table.
report::ReportJob summaryJob(QSqlDatabase db)
{
    // Any failure in estimationdata stops the report before the organisation is read.
    checkDatabase(estimationdata(db));
    const QString organisation = checked(loadOrganisation(db)).name;
    return checked(report::allProjectsReport(db, organisation));
}

// The summary or detailed report of a use case points project.
report::ReportJob projectJob(QSqlDatabase db, const QString& kind, const QString& project)
{
    // The name must both exist and be among the Use Case Points projects; each failure has its own
    // message.
    const std::optional<projects::Project> found = checked(projects::byName(db, project));
    if (!found) throw UsageError(QStringLiteral("no project named ") + project);
    const QStringList ucp = checked(projects::namesOfTechnique(db, kUseCasePoints));
    if (!ucp.contains(project))
        throw UsageError(project + QStringLiteral(" is not a Use Case Points project"));
    // Only "project-summary" and "project-detail" reach here, so anything other than detail gets
    // the summary report.
    return checked(kind == QStringLiteral("project-detail")
                       ? report::projectDetailReport(db, kUseCasePoints, found->id)
                       : report::projectSummaryReport(db, kUseCasePoints, found->id));
}

// The cost report of the project's saved costing.
report::ReportJob costJob(QSqlDatabase db, const QString& project)
{
    const CostReportSource source = checked(prepareCostReport(db, project));
    // A missing project is reported as a usage error, not as a database failure.
    if (!source.found) throw UsageError(QStringLiteral("no project named ") + project);
    return checked(
        report::costEstimationReport(db, source.projectId, source.organisation, project));
}

// The evidence behind one project's estimate.
report::ReportJob evidenceJob(QSqlDatabase db, const QString& project)
{
    std::optional<report::ReportJob> job = checked(report::evidenceReportJob(db, project));
    // An empty result from evidenceReportJob means no such project.
    if (!job) throw UsageError(QStringLiteral("no project named ") + project);
    return *job;
}

int runReport(Context& ctx)
{
    const QString kind = ctx.positional(0);
    // The kind must match one of kKinds exactly, letter case included.
    if (!kKinds.contains(kind))
        throw UsageError(QStringLiteral("report needs one of: ") +
                         kKinds.join(QStringLiteral(", ")));
    const QString pdf = ctx.value(QStringLiteral("pdf"));
    if (pdf.isEmpty()) throw UsageError(QStringLiteral("--pdf needs a file name"));
    // Refused before any work is done for it.
    if (const QString refused = refusedTarget(pdf, ctx.databasePath); !refused.isEmpty())
        throw UsageError(refused);
    // Whitespace alone counts as missing; only the summary report needs no project.
    if (kind != QStringLiteral("summary") && ctx.value(QStringLiteral("project")).trimmed().isEmpty())
        throw UsageError(kind + QStringLiteral(" needs --project NAME"));
    // Drawing needs a QGuiApplication; under a plain QCoreApplication the command stops here.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw UsageError(QStringLiteral("reports cannot be drawn without fonts"));
    const auto con = openDatabaseForReading(ctx);
    const QSqlDatabase db = con->cn();
    const QString project = projectName(ctx, db);
    report::ReportJob job;
    if (kind == QStringLiteral("summary"))
        job = summaryJob(db);
    else if (kind == QStringLiteral("cost"))
        job = costJob(db, project);
    else if (kind == QStringLiteral("evidence"))
        job = evidenceJob(db, project);
    else
        job = projectJob(db, kind, project);

    QString error;
    // Failure comes back through the error text, and the page count is used only when that text is
    // empty.
    const int pages = report::writePdf(job, pdf, ctx.databasePath,
                                       report::RenderOptions{QDate::currentDate()}, &error);
    if (!error.isEmpty()) throw UsageError(error);
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("report"), kind},
                                  {QStringLiteral("caption"), job.layout.caption},
                                  {QStringLiteral("pdf"), pdf},
                                  {QStringLiteral("pages"), pages}});
    else
        ctx.out << aligned({{QStringLiteral("report"), job.layout.caption},
                            {QStringLiteral("pages"), QString::number(pages)},
                            {QStringLiteral("pdf"), pdf}});
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("report"),
    .summary = QStringLiteral("render a report into a PDF file"),
    .options = {{QStringLiteral("project"), QStringLiteral("NAME"),
                 QStringLiteral("the project of a project or cost report")},
                {QStringLiteral("pdf"), QStringLiteral("FILE"),
                 QStringLiteral("the PDF file to write"), true}},
    .positionals = {{QStringLiteral("summary|project-summary|project-detail|cost|evidence"),
                     QStringLiteral("which report")}},
    .run = runReport,
});

} // namespace tervox::cli
