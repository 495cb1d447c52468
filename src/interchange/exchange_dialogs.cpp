/*
 * Runs the import and export dialogs the windows call. Each import picks a file through the
 * prompter and reads and checks it. It then shows every row in a preview whose summary says
 * whether the rows can be stored, stores them on acceptance and reports the outcome. Each export
 * reads from the database first, offers a file in the last export folder and writes the bytes
 * through writeOutputFile. The checks of an import run twice, once for the preview and once while
 * storing, because the database may change while the preview is open.
 */
#include "exchange_dialogs.h"

#include "actor_class_store.h"
#include "common/numbers.h"
#include "common/serial_date.h"
#include "holiday_import.h"
#include "import_preview.h"
#include "model_file.h"
#include "model_import_preview.h"
#include "mspdi_writer.h"
#include "output_file.h"
#include "plan_source.h"
#include "schedule/phases.h"
#include "plantuml_writer.h"
#include "schedule/schedule_export.h"
#include "tjp_writer.h"
#include "ui/export_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tervox::interchange {

namespace {

QDate todayOf(const AppContext& context)
{
    // A clock in the context, when there is one, decides today; otherwise the system date does.
    return context.clock ? context.clock->today() : QDate::currentDate();
}

void tell(const DialogSeams& seams, const QString& text)
{
    // Every notice goes through the context's prompter under the seams' title, so the prompter
    // must be set.
    seams.context.prompter->information(seams.title, text);
}

// A file to write, offered under the project's name in the last export folder.
QString chooseTarget(const DialogSeams& seams, const QSqlDatabase& db, const QString& caption,
                     const QString& name, const QString& suffix, const QString& filter)
{
    // The offered file name is the trimmed, sanitised name, a dot and the suffix.
    return chooseExportFile(seams.context.prompter, db, caption,
                            sanitisedFileName(name.trimmed()) + QStringLiteral(".") + suffix,
                            filter);
}

void writeAndTell(const DialogSeams& seams, const QString& path, const QByteArray& bytes,
                  const QString& what)
{
    // An empty error text means the file was written; otherwise the error itself becomes the
    // notice.
    const QString error = writeOutputFile(path, seams.context.databasePath, bytes);
    tell(seams, error.isEmpty() ? QStringLiteral("%1 is written to %2").arg(what, path) : error);
}

// Fills the preview with a calendar's dates for the years it shows; false
// when they cannot be imported.
void showHolidays(ImportPreview& preview, const HolidayImport& import, const ics::YearRange& y)
{
    // Rows are cleared first because this runs again each time the years change.
    preview.clearRows();
    for (const HolidayRow& r : import.rows) {
        // A refused row shows why it was refused; an accepted one shows whether its date is
        // already held or new.
        const QString verdict = !r.accepted() ? r.verdict
                                : r.held      ? QStringLiteral("Already a holiday: kept once")
                                              : QStringLiteral("New");
        preview.addRow({QString::number(r.line), shortDateText(r.date), r.description, verdict,
                        weekendHolidayNote(r.date)},
                       !r.accepted());
    }
    // Held dates are the rows that are neither new nor refused: 12 rows with 8 new and 1 refused
    // give 3 held.
    const int held = static_cast<int>(import.rows.size()) - import.newDates() - import.refused();
    QString summary = QStringLiteral("%1 dates from %2 to %3: %4 new, %5 already held.")
                          .arg(import.rows.size())
                          .arg(y.from)
                          .arg(y.to)
                          .arg(import.newDates())
                          .arg(held);
    if (import.outside > 0)
        summary += QStringLiteral(" %1 dates of other years are left out.").arg(import.outside);
    if (import.refused() > 0)
        summary += QStringLiteral(" %1 dates are refused: nothing will be imported.")
                       .arg(import.refused());
    // The rows count as importable only with no refused row and at least one new date.
    preview.setSummary(summary, import.refused() == 0 && import.newDates() > 0);
}

} // namespace

bool importHolidayCalendar(const DialogSeams& seams, QSqlDatabase db)
{
    const QString path = seams.context.prompter->chooseOpenFile(
        QStringLiteral("Import Holidays"), QDir::homePath(),
        QStringLiteral("iCalendar files (*.ics);;All files (*)"));
    if (path.isEmpty()) return false;

    // The preview starts with the default years, this year and the two after it; the user may
    // change them in the preview.
    ics::YearRange years = ics::defaultYears(todayOf(seams.context));
    QString error;
    HolidayImport import = readHolidayFile(path, years);
    // Held dates are marked only when the file could be read; a read error is reported in
    // preference to a marking error.
    if (import.error.isEmpty()) error = markHeldHolidays(db, &import).error();
    if (!import.error.isEmpty() || !error.isEmpty()) {
        tell(seams, import.error.isEmpty() ? error : import.error);
        return false;
    }

    ImportPreview preview(QStringLiteral("Import Holidays"),
                          {QStringLiteral("Line"), QStringLiteral("Date"),
                           QStringLiteral("Description"), QStringLiteral("Verdict"),
                           QStringLiteral("Note")},
                          seams.parent);
    // The year boxes show the chosen years within the range the reader accepts.
    preview.showYears(years.from, years.to, ics::kFirstYear, ics::kLastYear);
    showHolidays(preview, import, years);
    // The lambda captures years, import and path by reference, so after each change import holds
    // what the accepted dialog will store. The connection's context is the local preview, so the
    // lambda goes with it.
    QObject::connect(&preview, &ImportPreview::yearsChanged, &preview, [&] {
        years = {preview.fromYear(), preview.toYear()};
        // Bad years empty the import, so that nothing stale can be stored, and mark the rows as
        // not importable.
        if (const QString bad = ics::checkYears(years); !bad.isEmpty()) {
            preview.clearRows();
            preview.setSummary(bad, false);
            import = {};
            return;
        }
        import = readHolidayFile(path, years);
        QString markError;
        if (import.error.isEmpty()) markError = markHeldHolidays(db, &import).error();
        // A failed reread or marking leaves the preview empty with the error as its summary.
        if (!import.error.isEmpty() || !markError.isEmpty()) {
            preview.clearRows();
            preview.setSummary(import.error.isEmpty() ? markError : import.error, false);
            return;
        }
        showHolidays(preview, import, years);
    });
    if (preview.exec() != QDialog::Accepted) return false;

    // storeHolidays refuses again when rows are refused; otherwise it stores all new dates or
    // none.
    const Result<int> stored = storeHolidays(db, import);
    if (!stored) {
        tell(seams, stored.error());
        return false;
    }
    const int added = *stored;
    tell(seams, QStringLiteral("%1 holidays added.").arg(added));
    // An accepted import that added nothing returns false.
    return added > 0;
}

void exportHolidayCalendar(const DialogSeams& seams, QSqlDatabase db)
{
    // The holidays are read before a file is chosen, so a database failure is reported without a
    // file dialog.
    const Result<QList<PlanHoliday>> holidays = planHolidays(db);
    // Returning tell's void result is allowed because this function returns void as well.
    if (!holidays) return tell(seams, holidays.error());
    const QString path =
        chooseTarget(seams, db, QStringLiteral("Export Holidays"), QStringLiteral("holidays"),
                     QStringLiteral("ics"), QStringLiteral("iCalendar files (*.ics)"));
    if (path.isEmpty()) return;
    writeAndTell(seams, path, ics::writeCalendar(*holidays, QDateTime::currentDateTimeUtc()),
                 QStringLiteral("The holiday calendar"));
}

bool importUseCaseList(const DialogSeams& seams, QSqlDatabase db, const UseCaseTarget& target,
                       estimation::Recount* recount)
{
    const QString path = seams.context.prompter->chooseOpenFile(
        QStringLiteral("Import Use Cases"), QDir::homePath(),
        QStringLiteral("CSV files (*.csv *.txt);;All files (*)"));
    if (path.isEmpty()) return false;
    // The first importUseCases call passes false and only fills the rows' verdicts; the call after
    // the preview passes true.
    UseCaseFile file = readUseCaseFile(path);
    QString error;
    if (file.error.isEmpty()) error = importUseCases(db, target, false, &file).error();
    // A file error is reported before an error of the check.
    if (!file.error.isEmpty() || !error.isEmpty()) {
        tell(seams, file.error.isEmpty() ? error : file.error);
        return false;
    }

    ImportPreview preview(QStringLiteral("Import Use Cases"),
                          {QStringLiteral("Line"), QStringLiteral("Module"),
                           QStringLiteral("Use case"), QStringLiteral("Complexity"),
                           QStringLiteral("Simple"), QStringLiteral("Average"),
                           QStringLiteral("Complex"), QStringLiteral("Verdict")},
                          seams.parent);
    for (const UseCaseRow& r : file.rows)
        // A refused complexity is shown as the file gives it, beside the verdict.
        preview.addRow({QString::number(r.line), r.entry.module, r.entry.name,
                        r.complexity.isEmpty() ? r.complexityRead : r.complexity,
                        r.entry.actorsSimple, r.entry.actorsAverage, r.entry.actorsComplex,
                        r.accepted() ? QStringLiteral("OK") : r.verdict},
                       !r.accepted());
    // Any refused row blocks the whole import. The summary says so, and the rows are marked as not
    // importable.
    const int refused = file.refused();
    preview.setSummary(
        refused == 0
            ? QStringLiteral("%1 use cases can be imported.").arg(file.rows.size())
            : QStringLiteral("%1 of %2 rows are refused: nothing will be imported. Correct "
                             "the file and import it again.")
                  .arg(refused)
                  .arg(file.rows.size()),
        refused == 0);
    if (preview.exec() != QDialog::Accepted) return false;

    // The checks run again as the rows are stored: the list may have changed meanwhile.
    const Result<std::optional<estimation::Recount>> stored =
        importUseCases(db, target, true, &file);
    if (!stored) {
        tell(seams, stored.error());
        return false;
    }
    // Refusals found in the storing run mean nothing was stored; they are listed instead of a
    // count.
    if (file.refused() > 0) {
        tell(seams, QStringLiteral("Nothing was imported:\n") + file.refusals());
        return false;
    }
    // The recount is copied only when the storing run produced one; otherwise the caller's recount
    // stays as it was.
    if (*stored) *recount = **stored;
    tell(seams, QStringLiteral("%1 use cases imported.").arg(file.rows.size()));
    return true;
}

void exportUseCaseList(const DialogSeams& seams, QSqlDatabase db, const QString& projectId,
                       const QString& projectName)
{
    // As for the holidays, the rows are read before the file dialog opens.
    const Result<QList<estimation::StoredUseCase>> rows = estimation::useCases(db, projectId);
    if (!rows) return tell(seams, rows.error());
    const QString path = chooseTarget(seams, db, QStringLiteral("Export Use Cases"), projectName,
                                      QStringLiteral("csv"), QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty()) return;
    writeAndTell(seams, path, writeUseCases(*rows), QStringLiteral("The use case list"));
}

bool importUseCaseModel(const DialogSeams& seams, QSqlDatabase db, const UseCaseTarget& target,
                        estimation::Recount* recount)
{
    const QString path = seams.context.prompter->chooseOpenFile(
        QStringLiteral("Import from Model"), QDir::homePath(),
        QStringLiteral("Use case models (*.puml *.plantuml *.xmi *.uml *.xml *.md *.markdown "
                       "*.txt);;All files (*)"));
    if (path.isEmpty()) return false;
    const UseCaseModel model = readModelFile(path);
    if (!model.ok()) {
        tell(seams, model.error);
        return false;
    }
    // Classes chosen earlier for this project seed the derivation choices, so a later import of
    // the model starts from them.
    const Result<QHash<QString, QString>> classes = storedActorClasses(db, target.projectId);
    if (!classes) {
        tell(seams, classes.error());
        return false;
    }
    DerivationChoices choices;
    choices.actorClasses = *classes;

    ModelImportPreview preview(seams.parent);
    preview.showFile(path, model);
    preview.setChoices(choices, target.replace);
    // chosen starts as the caller's target; only its replace flag follows the dialog.
    UseCaseTarget chosen = target;
    // Judges the model with the choices shown; empty, or why it cannot be imported at all.
    auto judge = [&]() -> QString {
        chosen.replace = preview.replace();
        // Each judgement runs importModel with storing off, so every change of choice derives the
        // whole preview again from the model and the database. A database error and a derivation
        // error are both shown as the problem.
        ModelPreview judged;
        const Result<std::optional<estimation::Recount>> r =
            importModel(db, chosen, model, preview.choices(), false, &judged);
        const QString problem = !r ? r.error() : judged.derived.error;
        if (problem.isEmpty())
            preview.showPreview(judged);
        else
            preview.showProblem(problem);
        return problem;
    };
    // A problem with the starting choices ends the import before the dialog opens; later problems
    // are only shown inside the dialog.
    if (const QString problem = judge(); !problem.isEmpty()) {
        tell(seams, problem);
        return false;
    }
    QObject::connect(&preview, &ModelImportPreview::choicesChanged, &preview, [&] { judge(); });
    if (preview.exec() != QDialog::Accepted) return false;

    // Judged again as the use cases are stored: the list may have changed meanwhile.
    chosen.replace = preview.replace();
    ModelPreview stored;
    const Result<std::optional<estimation::Recount>> r =
        importModel(db, chosen, model, preview.choices(), true, &stored);
    if (!r) {
        tell(seams, r.error());
        return false;
    }
    // A model row refused in the storing run means nothing was stored.
    if (stored.file.refused() > 0) {
        tell(seams, QStringLiteral("Nothing was imported:\n") + stored.file.refusals());
        return false;
    }
    if (*r) *recount = **r;
    // The notice gives all rows, then splits them into new, changed and same as stored.
    QString done = QStringLiteral("%1 use cases imported: %2 new, %3 changed, %4 same as stored")
                       .arg(stored.file.rows.size())
                       .arg(stored.added())
                       .arg(stored.changed())
                       .arg(stored.same());
    // Unmatched use cases are reported as removed only when the import replaced the list.
    if (chosen.replace && !stored.file.unmatched.isEmpty())
        done += QStringLiteral(", %1 removed").arg(stored.file.unmatched.size());
    tell(seams, done + u'.');
    return true;
}

void exportUseCaseDiagram(const DialogSeams& seams, QSqlDatabase db, const QString& projectId,
                          const QString& projectName)
{
    const Result<QList<estimation::StoredUseCase>> rows = estimation::useCases(db, projectId);
    if (!rows) return tell(seams, rows.error());
    const QString path =
        chooseTarget(seams, db, QStringLiteral("Export Use Case Diagram"), projectName,
                     QStringLiteral("puml"), QStringLiteral("PlantUML diagrams (*.puml)"));
    if (path.isEmpty()) return;
    // The diagram comes from the stored use cases, not from any imported model file.
    writeAndTell(seams, path, writePlantUml(*rows), QStringLiteral("The use case diagram"));
}

void exportPlanFile(const DialogSeams& seams, QSqlDatabase db, const ExportPlan& plan)
{
    QString path = chooseTarget(
        seams, db, QStringLiteral("Export Plan"), plan.projectName, QStringLiteral("xml"),
        QStringLiteral("Microsoft Project XML (*.xml);;TaskJuggler project (*.tjp)"));
    if (path.isEmpty()) return;
    // The format follows the suffix the user typed, ignoring case, so plan.TJP gives TaskJuggler.
    // A name without a suffix gets .xml. Any suffix other than tjp is also written as Microsoft
    // Project XML.
    const bool tjp =
        QFileInfo(path).suffix().compare(QLatin1String("tjp"), Qt::CaseInsensitive) == 0;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xml");
    writeAndTell(seams, path, tjp ? writeTjp(plan) : writeMspdi(plan), QStringLiteral("The plan"));
}

} // namespace tervox::interchange
