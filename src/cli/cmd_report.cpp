// tervox-cli report: one of the four reports rendered into a PDF file, with
// the layouts and data the preview windows show.

#include "cli_command.h"
#include "common/safe_write.h"
#include "reports/cost_report_data.h"
#include "reports/estimation_summary.h"
#include "reports/report_data.h"
#include "reports/report_renderer.h"
#include "store/con_class.h"
#include "store/organisation.h"

#include <QGuiApplication>
#include <QJsonObject>

namespace tervox::cli {
namespace {

const QString kUseCasePoints = QStringLiteral("Use Case Points");
const QStringList kKinds = {QStringLiteral("summary"), QStringLiteral("project-summary"),
                            QStringLiteral("project-detail"), QStringLiteral("cost")};

// The summary of all project estimates, after rebuilding the summary table.
report::ReportJob summaryJob(QSqlDatabase db)
{
    checkDatabase(estimationdata(db));
    QString error;
    const QString organisation = loadOrganisation(db, &error).name;
    checkDatabase(error);
    report::ReportJob job = report::allProjectsReport(db, organisation, &error);
    checkDatabase(error);
    return job;
}

// The summary or detailed report of a use case points project.
report::ReportJob projectJob(QSqlDatabase db, const QString& kind, const QString& project)
{
    QString error;
    QString id;
    QString name;
    const bool found = report::findProjectByName(db, project, &id, &name, &error);
    checkDatabase(error);
    if (!found) throw UsageError(QStringLiteral("no project named ") + project);
    const QStringList ucp = report::projectNamesOfTechnique(db, kUseCasePoints, &error);
    checkDatabase(error);
    if (!ucp.contains(project))
        throw UsageError(project + QStringLiteral(" is not a Use Case Points project"));
    report::ReportJob job = kind == QStringLiteral("project-detail")
                                ? report::projectDetailReport(db, kUseCasePoints, id, &error)
                                : report::projectSummaryReport(db, kUseCasePoints, id, &error);
    checkDatabase(error);
    return job;
}

// The cost report of the project's saved costing.
report::ReportJob costJob(QSqlDatabase db, const QString& project)
{
    const CostReportSource source = prepareCostReport(db, project);
    checkDatabase(source.error);
    if (!source.found) throw UsageError(QStringLiteral("no project named ") + project);
    QString error;
    report::ReportJob job =
        report::costEstimationReport(db, source.projectId, source.organisation, project, &error);
    checkDatabase(error);
    return job;
}

int runReport(Context& ctx)
{
    const QString kind = ctx.positional(0);
    if (!kKinds.contains(kind))
        throw UsageError(QStringLiteral("report needs one of: ") +
                         kKinds.join(QStringLiteral(", ")));
    const QString project = ctx.value(QStringLiteral("project"));
    const QString pdf = ctx.value(QStringLiteral("pdf"));
    if (pdf.isEmpty()) throw UsageError(QStringLiteral("--pdf needs a file name"));
    // Refused before any work is done for it.
    if (const QString refused = refusedTarget(pdf, ctx.databasePath); !refused.isEmpty())
        throw UsageError(refused);
    if (kind != QStringLiteral("summary") && project.trimmed().isEmpty())
        throw UsageError(kind + QStringLiteral(" needs --project NAME"));
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw UsageError(QStringLiteral("reports cannot be drawn without fonts"));
    const auto con = openDatabaseForReading(ctx);
    const QSqlDatabase db = con->cn();
    report::ReportJob job;
    if (kind == QStringLiteral("summary"))
        job = summaryJob(db);
    else if (kind == QStringLiteral("cost"))
        job = costJob(db, project);
    else
        job = projectJob(db, kind, project);

    QString error;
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
    .positionals = {{QStringLiteral("summary|project-summary|project-detail|cost"),
                     QStringLiteral("which report")}},
    .run = runReport,
});

} // namespace tervox::cli
