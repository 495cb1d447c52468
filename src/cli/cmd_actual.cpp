// tervox-cli actual: the actual effort of a completed project, stored,
// shown or cleared. It is what calibration learns the productivity from.

#include "cli_command.h"
#include "common/numbers.h"
#include "estimation/usecase_store.h"
#include "evidence/evidence_store.h"
#include "evidence_output.h"
#include "store/con_class.h"

#include <QJsonObject>

namespace tervox::cli {
namespace {

// Prints one project's actual effort. In JSON the effort, completed and note are null when nothing
// is stored, and completed is also null when its date is invalid. In text, `what` adds an "actual"
// row only when it is non-empty, such as "cleared" or "none stored".
void print(const Context& ctx, const QString& id, const QString& project,
           const std::optional<evidence::Actual>& a, const QString& what)
{
    if (ctx.json) {
        // "project" is the key before "name", kept for one release.
        QJsonObject o{{QStringLiteral("id"), id},
                      {QStringLiteral("name"), project},
                      {QStringLiteral("project"), project}};
        o.insert(QStringLiteral("effort"), a ? QJsonValue(a->days) : QJsonValue());
        o.insert(QStringLiteral("completed"), a && a->completed.isValid()
                                                  ? QJsonValue(a->completed.toString(Qt::ISODate))
                                                  : QJsonValue());
        o.insert(QStringLiteral("note"), a ? QJsonValue(a->note) : QJsonValue());
        ctx.printJson(o);
        return;
    }
    // The text form always starts with the project's row, so a cleared or missing actual still
    // names the project.
    QList<QPair<QString, QString>> rows{{QStringLiteral("project"), project}};
    if (!what.isEmpty()) rows << qMakePair(QStringLiteral("actual"), what);
    if (a) {
        rows << qMakePair(QStringLiteral("effort"),
                          textOf(a->days) + QStringLiteral(" person days"));
        if (a->completed.isValid())
            rows << qMakePair(QStringLiteral("completed"), a->completed.toString(Qt::ISODate));
        if (!a->note.isEmpty()) rows << qMakePair(QStringLiteral("note"), a->note);
    }
    ctx.out << aligned(rows);
}

// Checks the flags before the database is opened, so a bad combination fails as a usage error
// without touching it. It then clears, stores or only reads, and in each case prints the result.
int runActual(Context& ctx)
{
    const bool clear = ctx.isSet(QStringLiteral("clear"));
    const bool store = ctx.isSet(QStringLiteral("effort"));
    // --clear rejects every value it would throw away. --completed and --note alone have no effort
    // to go with, so they are refused as well.
    if (clear &&
        (store || ctx.isSet(QStringLiteral("completed")) || ctx.isSet(QStringLiteral("note"))))
        throw UsageError(QStringLiteral("--clear takes no --effort, --completed or --note"));
    if (!store && (ctx.isSet(QStringLiteral("completed")) || ctx.isSet(QStringLiteral("note"))))
        throw UsageError(QStringLiteral("--completed and --note need --effort"));
    evidence::Actual actual;
    if (store) {
        const QString effort = ctx.value(QStringLiteral("effort"));
        // This checks only that the effort is a number. Further rules on the whole actual come
        // from actualProblem, and any non-empty text it returns becomes the usage error.
        if (!isNumeric(effort))
            throw UsageError(QStringLiteral("--effort must be a number of person days: ") + effort);
        actual.days = valueOf(effort);
        if (ctx.isSet(QStringLiteral("completed")))
            actual.completed = dateArgument(ctx.value(QStringLiteral("completed")),
                                            QStringLiteral("--completed"));
        actual.note = ctx.value(QStringLiteral("note"));
        const QString problem = evidence::actualProblem(actual);
        if (!problem.isEmpty()) throw UsageError(problem);
    }

    const auto con = openDatabase(ctx);
    const QSqlDatabase db = con->cn();
    const QString name = projectName(ctx, db);
    // The project is named by the user but stored under its id, so an unknown name is refused
    // before anything is written.
    const std::optional<QString> id = projectIdOf(db, name);
    if (!id) throw UsageError(QStringLiteral("no project named ") + name);
    if (clear) {
        // clearActual reports whether a row was removed, which picks "cleared" or "none stored".
        // The printed record carries no effort because none is left.
        const bool removed = checked(evidence::clearActual(db, *id));
        print(ctx, *id, name, std::nullopt,
              removed ? QStringLiteral("cleared") : QStringLiteral("none stored"));
        return kExitOk;
    }
    // After storing, the actual is read back instead of echoing the given values, so the output
    // shows what the database now holds. With only --project, this read is the whole command.
    if (store) checkDatabase(evidence::storeActual(db, *id, actual));
    const std::optional<evidence::Actual> stored = checked(evidence::readActual(db, *id));
    print(ctx, *id, name, stored, stored ? QString() : QStringLiteral("none stored"));
    return kExitOk;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("actual"),
    .summary = QStringLiteral("store, show or clear the actual effort of a completed project"),
    .options =
        {
            {QStringLiteral("project"), QStringLiteral("NAME"),
             QStringLiteral("the project's name"), true},
            {QStringLiteral("effort"), QStringLiteral("PD"),
             QStringLiteral("the actual effort in person days (above 0); replaces a stored one")},
            {QStringLiteral("completed"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("the date the project was completed")},
            {QStringLiteral("note"), QStringLiteral("TEXT"),
             QStringLiteral("a note, at most 255 characters"), false, false, Entered::Name},
            {QStringLiteral("clear"), QString(), QStringLiteral("remove the stored actual effort")},
        },
    .run = runActual,
    .details = QStringLiteral("Without --effort or --clear the stored actual effort is shown."),
});

} // namespace tervox::cli
