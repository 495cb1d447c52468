// tervox-cli schedule: the eight-phase plan (and the detailed schedule) for
// given figures, without touching any stored project.

#include "cli_command.h"

#include "common/numbers.h"
#include "schedule/detail_rows.h"
#include "schedule/schedule_store.h"
#include "store/con_class.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace tervox::cli {
namespace {

QDate isoDate(const QString& text, const QString& option)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid() || text.size() != 10)
        throw UsageError(option + QStringLiteral(" needs a date YYYY-MM-DD, not \"") + text + u'"');
    return date;
}

// A resource count as the window's field takes it: digits only, may be empty.
QString resourceCount(const Context& ctx, const QString& option)
{
    const QString value = ctx.value(option);
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    if (!digits.match(value).hasMatch())
        throw UsageError(QStringLiteral("--") + option +
                         QStringLiteral(" takes digits only, not \"") + value + u'"');
    return value;
}

PhaseEfforts effortList(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != kPhaseCount)
        throw UsageError(QStringLiteral("--efforts needs 8 numbers separated by commas"));
    PhaseEfforts efforts{};
    for (int i = 0; i < kPhaseCount; ++i) {
        if (!isNumeric(parts.at(i)))
            throw UsageError(QStringLiteral("--efforts: \"") + parts.at(i) +
                             QStringLiteral("\" is not a number"));
        efforts[i] = static_cast<float>(valueOf(parts.at(i)));
    }
    return efforts;
}

QJsonArray phasesJson(const PhasePlan& plan)
{
    QJsonArray phases;
    for (const PhaseRow& row : plan)
        phases.append(QJsonObject{{QStringLiteral("name"), row.name},
                                  {QStringLiteral("effort"), textOf(row.effort)},
                                  {QStringLiteral("duration"), textOf(row.duration)},
                                  {QStringLiteral("start"), isoText(row.start)},
                                  {QStringLiteral("end"), isoText(row.end)}});
    return phases;
}

QJsonArray detailJson(const QList<DetailRow>& rows)
{
    QJsonArray detail;
    for (const DetailRow& row : rows)
        detail.append(QJsonObject{{QStringLiteral("sl_no"), row.slNo},
                                  {QStringLiteral("activity"), row.activity},
                                  {QStringLiteral("duration"), textOf(row.duration)},
                                  {QStringLiteral("start"), isoText(row.start)},
                                  {QStringLiteral("end"), isoText(row.end)},
                                  {QStringLiteral("predecessor"), row.predecessor},
                                  {QStringLiteral("resources"), row.resources}});
    return detail;
}

QString table(const QList<QStringList>& rows)
{
    QList<qsizetype> widths;
    for (const QStringList& row : rows)
        for (int i = 0; i < row.size(); ++i) {
            if (widths.size() <= i) widths.append(0);
            widths[i] = std::max(widths[i], row.at(i).size());
        }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (int i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row.at(i).leftJustified(widths[i] + 2) : row.at(i);
        text += line.trimmed() + u'\n';
    }
    return text;
}

QList<DetailRow> detailRows(const Context& ctx, const PhasePlan& plan, const QString& analysts,
                            const QString& programmers, const HolidaySet& holidays)
{
    const auto con = openDatabase(ctx);
    QString error;
    const QList<TemplateRow> activities = loadActivityTemplate(con->cn(), &error);
    checkDatabase(error);
    QList<DetailRow> rows =
        build_detail_rows(activities, {plan, analysts, programmers, holidays}, &error);
    if (!error.isEmpty()) throw UsageError(error);
    return rows;
}

int runSchedule(Context& ctx)
{
    const QString effortText = ctx.value(QStringLiteral("effort"));
    if (!isNumeric(effortText) || valueOf(effortText) < 0)
        throw UsageError(QStringLiteral("--effort needs a number of person days, 0 or more"));
    const QString analysts = resourceCount(ctx, QStringLiteral("analysts"));
    const QString programmers = resourceCount(ctx, QStringLiteral("programmers"));
    const QDate start = isoDate(ctx.value(QStringLiteral("start")), QStringLiteral("--start"));
    HolidaySet holidays;
    for (const QString& h : ctx.values(QStringLiteral("holiday")))
        holidays.add(isoDate(h, QStringLiteral("--holiday")));
    const PhaseEfforts efforts = ctx.isSet(QStringLiteral("efforts"))
                                     ? effortList(ctx.value(QStringLiteral("efforts")))
                                     : default_efforts(valueOf(effortText));
    const bool detail = ctx.isSet(QStringLiteral("detail"));

    const PhasePlan plan =
        schedule_phases(efforts, valueOf(analysts), valueOf(programmers), start, holidays);
    const QString total = textOf(total_scheduled_pd(efforts));
    const QList<DetailRow> rows =
        detail ? detailRows(ctx, plan, analysts, programmers, holidays) : QList<DetailRow>();

    if (ctx.json) {
        QJsonObject out{{QStringLiteral("phases"), phasesJson(plan)},
                        {QStringLiteral("total"), total}};
        if (detail) out.insert(QStringLiteral("detail"), detailJson(rows));
        ctx.printJson(out);
        return 0;
    }
    QList<QStringList> lines{{QStringLiteral("Phase"), QStringLiteral("Effort"),
                              QStringLiteral("Duration"), QStringLiteral("Start"),
                              QStringLiteral("End")}};
    for (const PhaseRow& row : plan)
        lines.append({row.name, textOf(row.effort), textOf(row.duration), isoText(row.start),
                      isoText(row.end)});
    ctx.out << table(lines) << QStringLiteral("Total Scheduled PD  ") << total << "\n";
    if (detail) {
        QList<QStringList> detailLines{{QStringLiteral("Sl. NO"), QStringLiteral("Activity"),
                                        QStringLiteral("Duration"), QStringLiteral("Start"),
                                        QStringLiteral("End"), QStringLiteral("Predecessor"),
                                        QStringLiteral("Resources")}};
        for (const DetailRow& row : rows)
            detailLines.append({textOf(row.slNo), row.activity, textOf(row.duration),
                                isoText(row.start), isoText(row.end), row.predecessor,
                                row.resources});
        ctx.out << "\n" << table(detailLines);
    }
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("schedule"),
    .summary = QStringLiteral("the phase plan (and detailed schedule) for given figures"),
    .options =
        {
            {QStringLiteral("effort"), QStringLiteral("E"),
             QStringLiteral("the effort in person days"), true},
            {QStringLiteral("analysts"), QStringLiteral("A"), QStringLiteral("number of analysts"),
             true},
            {QStringLiteral("programmers"), QStringLiteral("P"),
             QStringLiteral("number of programmers"), true},
            {QStringLiteral("start"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("the first day of the project"), true},
            {QStringLiteral("holiday"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("a holiday to skip"), false, true},
            {QStringLiteral("efforts"), QStringLiteral("E1,...,E8"),
             QStringLiteral("the eight phase efforts instead of the default split of --effort")},
            {QStringLiteral("detail"),
             {},
             QStringLiteral("also the 54-activity detailed schedule")},
        },
    .run = runSchedule,
});

} // namespace tervox::cli
