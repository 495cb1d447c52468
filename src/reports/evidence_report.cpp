/*
 * Builds the evidence report job for one project. It reads the project's evidence, the
 * organisation name and the observations, then fills a single project record with text lines.
 * Where the figures exist, it adds child tables for factor sensitivity, calibration methods and
 * observed projects. A read failure is passed back unchanged, while an unknown project gives an
 * empty optional. Each child table is nested by tableOf as a set holding one record whose child
 * set holds the rows.
 */
#include "evidence_report.h"

#include "common/numbers.h"
#include "evidence/evidence_store.h"
#include "evidence/project_evidence.h"
#include "evidence/units.h"
#include "report_layouts.h"
#include "store/organisation.h"

namespace tervox::report {

namespace {

// Wraps rows in two levels: an outer set named `table` with exactly one record, whose only child
// set, named `member`, holds the rows. Fields that belong to the table as a whole can be set on
// that single record, as interval95 is below.
RecordSet tableOf(const QString& table, const QString& member, std::vector<Record> rows)
{
    Record holder;
    holder.children.push_back(RecordSet{member, std::move(rows)});
    return RecordSet{table, {holder}};
}

// Takes a share as a fraction: 0.25 is scaled to 25, formatted with one decimal and followed by "
// %".
QString percent(double share)
{
    return formatFixed(share * 100, 1) + QStringLiteral(" %");
}

} // namespace

Result<std::optional<ReportJob>> evidenceReportJob(const QSqlDatabase& db,
                                                   const QString& projectName)
{
    const Result<std::optional<evidence::ProjectEvidence>> read =
        evidence::readProjectEvidence(db, projectName);
    if (!read) return read.failure();
    // No project of that name gives an empty optional rather than a failure, so callers can tell
    // the two apart.
    if (!*read) return std::optional<ReportJob>();
    const evidence::ProjectEvidence& e = **read;
    const Result<Organisation> organisation = loadOrganisation(db);
    if (!organisation) return organisation.failure();
    const Result<QList<evidence::Observation>> observationsRead =
        evidence::readObservations(db, QString(), e.inputs.id);
    if (!observationsRead) return observationsRead.failure();
    const QList<evidence::Observation>& observations = *observationsRead;

    Record project;
    project.set(QStringLiteral("fmc_qv_companyname"), organisation->name);
    project.set(QStringLiteral("project_name"), e.inputs.name);
    project.set(QStringLiteral("project_type"), e.inputs.type);
    const ucp::Figures& f = e.inputs.figures;
    // The effort is optional. With it the line reads, for example, "AUCP 120, productivity 2
    // AUCP/PD, effort 60 person days"; without it, the effort is shown as none.
    project.set(QStringLiteral("figures"),
                QStringLiteral("AUCP %1, productivity %2 AUCP/PD, effort %3")
                    .arg(f.aucp, e.inputs.sheet.productivity,
                         f.effort ? *f.effort + QStringLiteral(" person days")
                                  : QStringLiteral("none (no productivity)")));
    QString apply;
    project.set(QStringLiteral("suggestion"),
                evidence::sheetSuggestionLine(e.suggestion, e.calibration, e.hoursPerDay, &apply));
    project.set(QStringLiteral("range"),
                e.range ? evidence::rangeLine(*e.range)
                        : QStringLiteral("none (no adjusted use case points or productivity)"));
    // Stays empty when there is no range; the range line above already says why.
    project.set(QStringLiteral("interval80"), e.range
                                                  ? QStringLiteral("%1 to %2 person days")
                                                        .arg(evidence::daysText(e.range->low80),
                                                             evidence::daysText(e.range->high80))
                                                  : QString());
    // arg(n) fills %1, then the two-text arg fills %2 and %3. With n equal to 1 the line reads
    // "over 1 other completed project".
    project.set(QStringLiteral("calibration"),
                e.calibration ? QStringLiteral("over %1 other completed %2, %3 hours a person day")
                                    .arg(e.calibration->n)
                                    .arg(e.calibration->n == 1 ? QStringLiteral("project")
                                                               : QStringLiteral("projects"),
                                         textOf(e.hoursPerDay))
                              : QStringLiteral("none: there is no other completed project"));
    project.set(QStringLiteral("sensitivity"),
                e.sensitivity ? QStringLiteral("each rating one point lower and higher, the "
                                               "largest change first")
                              : QStringLiteral("none: the project has no productivity"));

    // Factor rows keep the order in which the sensitivity lists them; nothing is sorted here.
    if (e.sensitivity) {
        std::vector<Record> rows;
        for (const evidence::FactorSwing& s : e.sensitivity->factors) {
            Record r;
            r.set(QStringLiteral("factor"), s.factor);
            r.set(QStringLiteral("description"), s.description);
            r.set(QStringLiteral("rating"), s.rating);
            r.set(QStringLiteral("effort_down"), textOf(s.effortDown));
            r.set(QStringLiteral("effort_up"), textOf(s.effortUp));
            // The factor's largest change, measured against the sensitivity's base effort, with
            // two decimals.
            r.set(QStringLiteral("change"), formatFixed(s.largestChange(e.sensitivity->effort), 2));
            rows.push_back(r);
        }
        project.children.push_back(tableOf(QStringLiteral("EvidenceFactorTable"),
                                           QStringLiteral("EvidenceFactors"), std::move(rows)));
    }
    if (e.calibration) {
        const evidence::Calibration& c = *e.calibration;
        std::vector<Record> rows;
        for (evidence::Method m : evidence::kMethods) {
            const evidence::MethodFit& fit = c.fit(m);
            Record r;
            r.set(QStringLiteral("method"), evidence::methodName(m));
            r.set(QStringLiteral("productivity"), evidence::productivityBoxText(fit.productivity));
            r.set(QStringLiteral("h_per_ucp"), evidence::hoursPerUcpText(evidence::hoursPerUcpOf(
                                                   fit.productivity, e.hoursPerDay)));
            r.set(QStringLiteral("mmre"), formatFixed(fit.accuracy.mmre, 3));
            r.set(QStringLiteral("pred25"), percent(fit.accuracy.pred25));
            r.set(QStringLiteral("loo_mmre"), fit.accuracy.looMmre
                                                  ? formatFixed(*fit.accuracy.looMmre, 3)
                                                  : QStringLiteral("-"));
            rows.push_back(r);
        }
        RecordSet methodTable = tableOf(QStringLiteral("EvidenceMethodTable"),
                                        QStringLiteral("EvidenceMethods"), std::move(rows));
        // The 95 percent productivity interval belongs to the method table as a whole, so it goes
        // on the holder record that tableOf made rather than on a row.
        methodTable.records.front().set(
            QStringLiteral("interval95"),
            evidence::interval95Text(c.productivityLow95, c.productivityHigh95));
        project.children.push_back(std::move(methodTable));

        // rows was moved from above; clear puts it back into a known empty state before it is
        // reused.
        rows.clear();
        // Every observation's relative error is measured against this one through-origin
        // productivity.
        const double p = c.throughOrigin.productivity;
        for (const evidence::Observation& o : observations) {
            Record r;
            r.set(QStringLiteral("name"), o.name);
            r.set(QStringLiteral("type"), o.type);
            r.set(QStringLiteral("source"),
                  o.history ? QStringLiteral("History") : QStringLiteral("This database"));
            r.set(QStringLiteral("aucp"), textOf(o.aucp));
            // Days are rounded to two places for display only; own_productivity below divides by
            // the unrounded days, so 120 AUCP over 40 days gives 3.
            r.set(QStringLiteral("days"), textOf(roundHalfEven(o.days, 2)));
            r.set(QStringLiteral("own_productivity"),
                  evidence::productivityBoxText(o.aucp / o.days));
            r.set(QStringLiteral("relative_error"), percent(evidence::relativeError(o, p)));
            rows.push_back(r);
        }
        project.children.push_back(tableOf(QStringLiteral("EvidenceProjectTable"),
                                           QStringLiteral("EvidenceProjects"), std::move(rows)));
    }
    // Everything hangs from the single EvidenceProject record, which is handed with evidenceLayout
    // to the job.
    return std::optional<ReportJob>(
        ReportJob{evidenceLayout(), RecordSet{QStringLiteral("EvidenceProject"), {project}}});
}

} // namespace tervox::report
