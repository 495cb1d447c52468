// Measures Tervox at scale on databases made by tervox-bench-gen. Prints one
// line per figure: its name, the median of several runs and the unit; beside
// each database figure the same work done by the SQLite engine alone (one
// set-based statement run by the sqlite3 tool with .timer on over the same
// file) and the ratio of ours to the engine's; beside each figure with a goal
// the goal and whether it is met. `tervox-cli summary` is timed as a whole
// process, beside the sqlite3 tool doing the same work as a whole process.
//
//   tervox-bench --data DIR --report-data DIR [--cli PATH] [--gui PATH]
//                [--sqlite3 PATH] [--runs N] [--only NAME]
//
// --data holds the large database (the big project "BIG" with its 10,000 use
// cases, the holidays), --report-data a smaller one for the report. Without
// --cli or --gui those figures are left out; --runs replaces every run count;
// --only measures the figures whose names start with NAME (for profiling).

#include "estimation/estimate.h"
#include "evidence/evidence_store.h"
#include "evidence/history_import.h"
#include "interchange/model_file.h"
#include "interchange/model_import.h"
#include "interchange/use_case_csv.h"
#include "reports/estimation_summary.h"
#include "reports/fpa2.h"
#include "reports/report_data.h"
#include "reports/report_renderer.h"
#include "schedule/detail_rows.h"
#include "schedule/schedule_store.h"
#include "store/con_class.h"
#include "store/database.h"
#include "store/organisation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QTemporaryDir>
#include <QThread>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tervox;

namespace {

const QString kBigProject = QStringLiteral("BIG");

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "tervox-bench: %s\n", qPrintable(what));
    std::exit(1);
}

void check(bool ok, const QString& error)
{
    if (!ok || !error.isEmpty()) fail(error.isEmpty() ? QStringLiteral("failed") : error);
}

void check(bool ok, const Result<>& r)
{
    check(ok && r.ok(), r.error());
}

// The value of a store call that must succeed.
template <typename T> T checked(Result<T> r)
{
    if (!r) fail(r.error());
    return std::move(r).value();
}

// A connection of its own to the database file at `path`.
struct FileConnection {
    explicit FileConnection(const QString& path) : database(fileLocation(path)), con(&database) {}
    Database database;
    ConClass con;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// The median wall time of `runs` runs of `work`, in milliseconds.
double medianMs(int runs, const std::function<void()>& work)
{
    QList<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms << timer.nsecsElapsed() / 1e6;
    }
    return median(ms);
}

// The same work for the engine alone: `setup` runs untimed; `timed(k)` is
// the k-th repetition, every statement of it timed by the tool. One sample
// is the timed total divided by `repeat` x `inner` (`inner`: how many times
// one statement does the work, for work too short for the tool's
// millisecond clock).
struct EngineWork {
    QString setup;
    std::function<QString(int)> timed;
    int repeat = 1;
    int inner = 1;
};

class EngineTool {
public:
    EngineTool(QString program, QString databasePath)
        : program_(std::move(program)), path_(std::move(databasePath))
    {
    }

    double medianMs(int runs, const EngineWork& work) const
    {
        QList<double> samples;
        for (int r = 0; r < runs; ++r)
            samples << sampleMs(work);
        return median(samples);
    }

private:
    double sampleMs(const EngineWork& work) const
    {
        QString script = QStringLiteral(".output /dev/null\n.parameter init\n") + work.setup +
                         QStringLiteral("\n.timer on\n");
        for (int k = 0; k < work.repeat; ++k)
            script += work.timed(k) + u'\n';
        QProcess tool;
        tool.start(program_, {QStringLiteral("-bail"), path_});
        if (!tool.waitForStarted()) fail(program_ + QStringLiteral(" does not start"));
        tool.write(script.toUtf8());
        tool.closeWriteChannel();
        tool.waitForFinished(-1);
        const QString errors = QString::fromUtf8(tool.readAllStandardError());
        if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0 || !errors.isEmpty())
            fail(program_ + QStringLiteral(": ") + errors);
        static const QRegularExpression runTime(QStringLiteral("Run Time: real ([0-9.]+)"));
        double seconds = 0;
        auto it = runTime.globalMatch(QString::fromUtf8(tool.readAllStandardOutput()));
        int statements = 0;
        while (it.hasNext()) {
            seconds += it.next().captured(1).toDouble();
            ++statements;
        }
        if (statements == 0) fail(program_ + QStringLiteral(" timed nothing"));
        return seconds * 1000 / (work.repeat * work.inner);
    }

    QString program_;
    QString path_;
};

// A text value for the tool's parameter table, quoted as an SQL literal.
QString parameter(const QString& name, const QString& text)
{
    QString literal = text;
    literal.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral(".parameter set %1 \"'%2'\"\n").arg(name, literal);
}

QString figureText(double v)
{
    return QString::number(v, 'f', v < 10 ? 3 : v < 100 ? 2 : 1);
}

struct Figure {
    QString name;
    double value = 0;
    QString unit;
    std::optional<double> engine;
    std::optional<double> goal;
    QString versus = QStringLiteral("engine");      // what `engine` was measured doing
    std::optional<double> ratioGoal = std::nullopt; // of ours to `engine`
};

void print(const Figure& f)
{
    QString line = f.name + u' ' + figureText(f.value) + u' ' + f.unit;
    if (f.engine)
        line += QStringLiteral("  %1 %2 %3  ratio %4")
                    .arg(f.versus, figureText(*f.engine), f.unit,
                         QString::number(f.value / *f.engine, 'f', 2));
    if (f.goal)
        line += QStringLiteral("  goal < %1 %2 %3")
                    .arg(figureText(*f.goal), f.unit,
                         f.value < *f.goal ? QStringLiteral("met") : QStringLiteral("MISSED"));
    if (f.engine && f.ratioGoal)
        line += QStringLiteral("  goal ratio < %1 %2")
                    .arg(QString::number(*f.ratioGoal, 'f', 1), f.value / *f.engine < *f.ratioGoal
                                                                    ? QStringLiteral("met")
                                                                    : QStringLiteral("MISSED"));
    QTextStream(stdout) << line << Qt::endl;
}

struct Options {
    QString data;
    QString reportData;
    QString cli;
    QString gui;
    QString sqlite3 = QStringLiteral("sqlite3");
    std::optional<int> runs;
    QString only;   // measures only the figures whose names start so
    QString server; // a server database holding a copy of --data's (PostgreSQL figures)

    bool wanted(const QString& name) const { return name.startsWith(only); }

    int runsOr(int count) const { return runs.value_or(count); }
};

Options parse(QStringList args)
{
    Options o;
    args.removeFirst();
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (args.isEmpty()) fail(option + QStringLiteral(" needs a value"));
        const QString value = args.takeFirst();
        if (option == QStringLiteral("--data"))
            o.data = value;
        else if (option == QStringLiteral("--report-data"))
            o.reportData = value;
        else if (option == QStringLiteral("--cli"))
            o.cli = value;
        else if (option == QStringLiteral("--gui"))
            o.gui = value;
        else if (option == QStringLiteral("--sqlite3"))
            o.sqlite3 = value;
        else if (option == QStringLiteral("--only"))
            o.only = value;
        else if (option == QStringLiteral("--server"))
            o.server = value;
        else if (option == QStringLiteral("--runs"))
            o.runs = std::max(1, value.toInt());
        else
            fail(QStringLiteral("unknown option ") + option);
    }
    if (o.data.isEmpty() || o.reportData.isEmpty())
        fail(QStringLiteral(
            "usage: tervox-bench --data DIR --report-data DIR [--cli PATH] "
            "[--gui PATH] [--sqlite3 PATH] [--runs N] [--only NAME] [--server URL]"));
    return o;
}

// The technique texts bound for the engine's statements.
QString techniqueParameters()
{
    const QStringList names = {QStringLiteral("@op"),  QStringLiteral("@fp"),
                               QStringLiteral("@tb"),  QStringLiteral("@ucp"),
                               QStringLiteral("@loc"), QStringLiteral("@cocomo"),
                               QStringLiteral("@fpa2")};
    QString text;
    for (int i = 0; i < names.size(); ++i)
        text += parameter(names.at(i), kEstimationTechniques.at(i));
    return text;
}

// The summary rebuild as one statement: every project with its figures from
// the result table of its technique, in the summary's order.
QString engineSummaryInsert()
{
    const QString ratings =
        QStringLiteral("a.") + fpa2RatingColumnNames().join(QStringLiteral(" + a."));
    return QStringLiteral(
               "INSERT INTO Report_EstimationData (fmcqv_prjid, fmcqv_prjname, fmcqv_tech, "
               "fmcqv_size, fmcqv_pd) "
               "SELECT p.fmc_qv_project_id, p.fmc_qv_project_name, p.fmc_et_est_tech, "
               "CASE p.fmc_et_est_tech WHEN @op THEN o.TotalObjectPoints WHEN @fp THEN f.T_AdjFP "
               "WHEN @tb THEN 0 WHEN @ucp THEN u.AUCP WHEN @loc THEN l.lines "
               "WHEN @cocomo THEN c.fmc_qv_loc WHEN @fpa2 THEN m.fpi END, "
               "ROUND(CASE p.fmc_et_est_tech WHEN @op THEN o.EffortPerMonth "
               "WHEN @fp THEN f.PerDays WHEN @tb THEN t.effort WHEN @ucp THEN u.Effort_Req "
               "WHEN @loc THEN l.lines / NULLIF(p.fmc_qv_productivity, 0) "
               "WHEN @cocomo THEN c.fmc_qv_effort "
               "WHEN @fpa2 THEN m.fpi / COALESCE(NULLIF(p.fmc_qv_productivity, 0), 0.65) END, 2) "
               "FROM project p "
               "LEFT JOIN Report_ObjectPoints o "
               "ON p.fmc_et_est_tech = @op AND o.projectid = p.fmc_qv_project_id "
               "LEFT JOIN Report_FP f "
               "ON p.fmc_et_est_tech = @fp AND f.ProjectId = p.fmc_qv_project_id "
               "LEFT JOIN Report_TaskEstimator t "
               "ON p.fmc_et_est_tech = @tb AND t.Project_ID = p.fmc_qv_project_id "
               "LEFT JOIN Report_UseCase u "
               "ON p.fmc_et_est_tech = @ucp AND u.Project_Id = p.fmc_qv_project_id "
               "LEFT JOIN (SELECT Projid, SUM(fmc_qv_exp_loc) AS lines FROM Tmcqv_loc "
               "GROUP BY Projid) l ON p.fmc_et_est_tech = @loc AND l.Projid = p.fmc_qv_project_id "
               "LEFT JOIN Tmcqv_cocomo1 c "
               "ON p.fmc_et_est_tech = @cocomo AND c.fmc_qv_prjno = p.fmc_qv_project_id "
               "LEFT JOIN (SELECT x.fmc_qv_proj_id AS id, (0.58 * SUM(x.fmc_qv_idets) + 1.66 * "
               "SUM((x.fmc_qv_etr1 <> '') + (x.fmc_qv_etr2 <> '') + (x.fmc_qv_etr3 <> '')) + "
               "0.26 * SUM(x.fmc_qv_odets)) * (0.65 + 0.005 * (%1)) AS fpi "
               "FROM tmcqv_fpamk2 x JOIN tmcqv_tcaf a ON a.fmc_qv_projectid = x.fmc_qv_proj_id "
               "GROUP BY x.fmc_qv_proj_id) m "
               "ON p.fmc_et_est_tech = @fpa2 AND m.id = p.fmc_qv_project_id "
               "ORDER BY upper(p.fmc_et_est_tech), p.rowkey;\n")
        .arg(ratings);
}

QString engineRebuild()
{
    return QStringLiteral("BEGIN;\nDELETE FROM Report_EstimationData;\n") + engineSummaryInsert() +
           QStringLiteral("COMMIT;");
}

// What `tervox-cli summary` does, for the sqlite3 tool: the rebuild, each
// project's effort written by one UPDATE, then the rows read in order.
QString engineSummaryCommand()
{
    return QStringLiteral(".parameter init\n") + techniqueParameters() +
           QStringLiteral("BEGIN;\nDELETE FROM Report_EstimationData;\n") + engineSummaryInsert() +
           QStringLiteral(
               "UPDATE project SET fmc_qv_estime = d.fmcqv_pd FROM Report_EstimationData d "
               "WHERE d.fmcqv_prjid = project.fmc_qv_project_id AND d.fmcqv_pd IS NOT NULL "
               "AND project.fmc_qv_estime IS NOT d.fmcqv_pd;\n"
               "COMMIT;\n"
               "SELECT fmcqv_prjid, fmcqv_prjname, fmcqv_tech, fmcqv_size, fmcqv_pd "
               "FROM Report_EstimationData ORDER BY rowkey;\n");
}

// The recount as one statement: the project's totals summed from its use
// cases and written into its first summary row.
const QString kEngineRecount = QStringLiteral(
    "UPDATE Report_UseCase SET (Actors_Simple, Actors_Avg, Actors_Complex, UseCase_Simple, "
    "UseCase_Avg, UseCase_Complex) = (SELECT SUM(fmc_qv_actors_simple), "
    "SUM(fmc_qv_actors_average), SUM(fmc_qv_actors_complex), SUM(fmc_qv_complexity = @simple), "
    "SUM(fmc_qv_complexity = @average), SUM(fmc_qv_complexity = @complex) "
    "FROM tmcqv_usecase_list WHERE fmc_qv_project_id = @project) "
    "WHERE rowkey = (SELECT MIN(rowkey) FROM Report_UseCase WHERE Project_Id = @project);");

const QString kEngineRecountSetup = parameter(QStringLiteral("@project"), kBigProject) +
                                    parameter(QStringLiteral("@simple"), ucp::kSimple) +
                                    parameter(QStringLiteral("@average"), ucp::kAverage) +
                                    parameter(QStringLiteral("@complex"), ucp::kComplex);

// Storing one use case: the name check, the row, the productivity of every
// use case of the project and the recount, in one transaction.
QString engineStore(int k)
{
    return parameter(QStringLiteral("@name"), QStringLiteral("EngineTool case %1").arg(k)) +
           QStringLiteral(
               "BEGIN;\n"
               "SELECT COUNT(*) FROM tmcqv_usecase_list WHERE fmc_qv_project_id = @project "
               "AND upper(fmc_qv_Usecase_Desc) = upper(@name);\n"
               "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
               "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
               "fmc_qv_actors_average, fmc_qv_actors_complex) "
               "VALUES (@project, @module, @name, @simple, 1, 0, 1);\n"
               "UPDATE tmcqv_usecase_list SET fmc_qv_productivity = @productivity "
               "WHERE fmc_qv_project_id = @project;\n") +
           kEngineRecount + QStringLiteral("\nCOMMIT;");
}

// Reading what the schedule reads, a hundred times in one statement.
const QString kEngineSchedule = QStringLiteral(
    "WITH RECURSIVE r(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM r WHERE i < 100) "
    "SELECT SUM((SELECT COUNT(fmc_qv_holiday) FROM tmcqv_holidays WHERE r.i > 0) + "
    "(SELECT COUNT(fmc_qv_task) + COUNT(fmc_qv_percentage) FROM tmcqv_sched_master "
    "WHERE r.i > 0)) FROM r;");
constexpr int kEngineScheduleInner = 100;

const QString kEngineReport =
    QStringLiteral("SELECT * FROM Report_EstimationData ORDER BY rowkey;");

QSqlDatabase open(FileConnection& file)
{
    const Result<> opened = file.con.conopen(nullptr);
    if (!opened) fail(file.database.shown() + QStringLiteral(": ") + opened.error());
    return file.con.cn();
}

// A fresh database file at `path` holding one project, P1, to import into;
// the connection is open.
std::unique_ptr<FileConnection> databaseWithProject(const QString& path)
{
    check(true, createOrUpgradeDatabase(path));
    auto file = std::make_unique<FileConnection>(path);
    QSqlQuery project(open(*file));
    check(project.exec(QStringLiteral("INSERT INTO project (fmc_qv_project_id, "
                                      "fmc_qv_project_name) VALUES ('P1', 'Imported')")),
          project.lastError().text());
    return file;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        fail(QStringLiteral("cannot write ") + path);
}

qint64 count(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    const QVariant value = checked(scalar(db, sql, values));
    if (!value.isValid()) fail(sql + QStringLiteral(": no row"));
    return value.toLongLong();
}

void startCli(const QString& cli)
{
    QProcess process;
    process.start(cli, {QStringLiteral("--version")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        fail(cli + QStringLiteral(" --version"));
}

// What `tervox --startup-check` prints, per line "name value".
QHash<QString, double> startupCheck(const QString& gui, const QString& dataDir,
                                    const QStringList& more = {})
{
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(env);
    app.start(
        gui, QStringList{QStringLiteral("--data-dir"), dataDir, QStringLiteral("--startup-check")} +
                 more);
    if (!app.waitForFinished(60000) || app.exitCode() != 0)
        fail(gui + QStringLiteral(" --startup-check: ") +
             QString::fromUtf8(app.readAllStandardError()));
    QHash<QString, double> values;
    for (const QString& line : QString::fromUtf8(app.readAllStandardOutput()).split(u'\n')) {
        const QStringList parts = line.split(u' ');
        if (parts.size() == 2) values.insert(parts.at(0), parts.at(1).toDouble());
    }
    return values;
}

// Stores the `n`-th bench use case into the big project as the sheet does:
// the name check, then the row and the full recount in one transaction.
void storeBenchUseCase(const QSqlDatabase& db, const estimation::Factors& factors, int n)
{
    // Unique across runs over the same database.
    const QString name =
        QStringLiteral("Bench %1 %2").arg(QCoreApplication::applicationPid()).arg(n);
    const estimation::UseCaseFields fields{QStringLiteral("MODULE 1"), name, ucp::kSimple, 1, 0, 1};
    const estimation::ListWrite written =
        checked(estimation::storeUseCase(db, kBigProject, fields, QStringLiteral("3"), factors));
    if (!written.stored()) fail(name + QStringLiteral(": ") + written.refusal);
}

// The figures over the large database: the summary rebuild, the recount and
// storing into the big project, the schedule.
void benchLargeDatabase(const Options& options)
{
    const QString path = QDir(options.data).filePath(kDatabaseFileName);
    const EngineTool engine(options.sqlite3, path);
    FileConnection con(path);
    QSqlDatabase db = open(con);
    QString error;
    const qint64 projects = count(db, QStringLiteral("SELECT COUNT(*) FROM project"));
    const qint64 useCases = count(
        db, QStringLiteral("SELECT COUNT(*) FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ?"),
        {kBigProject});
    const qint64 holidays = count(db, QStringLiteral("SELECT COUNT(*) FROM tmcqv_holidays"));
    QTextStream(stdout) << "# " << projects << " projects, " << useCases
                        << " use cases in the big project, " << holidays
                        << " holidays; medians of several runs, wall time" << Qt::endl;

    // The estimation summary rebuild. The first one brings every project's
    // effort up to date; later ones find them so, as a user's do.
    const QString rebuildName = QStringLiteral("summary_rebuild_%1_projects").arg(projects);
    if (options.wanted(rebuildName)) {
        check(true, estimationdata(db));
        print({rebuildName, medianMs(options.runsOr(5), [&] { check(true, estimationdata(db)); }),
               QStringLiteral("ms"),
               engine.medianMs(options.runsOr(5),
                               {techniqueParameters(), [](int) { return engineRebuild(); }}),
               1500});
    }

    // The full recount of the big project, as the sheet recounts it.
    const estimation::Factors factors{1.02, 0.995f};
    const auto recountBig = [&] {
        checked(estimation::recountSummary(db, kBigProject, factors, QStringLiteral("3")));
    };
    recountBig();
    const QString recountName = QStringLiteral("recount_%1_use_cases").arg(useCases);
    if (options.wanted(recountName))
        print({recountName, medianMs(options.runsOr(21), recountBig), QStringLiteral("ms"),
               engine.medianMs(options.runsOr(5),
                               {kEngineRecountSetup, [](int) { return kEngineRecount; }, 20}),
               10});

    // Storing one use case into it as the sheet does: the name check, then the
    // row and the full recount in one transaction.
    int stored = 0;
    const auto storeOne = [&] { storeBenchUseCase(db, factors, ++stored); };
    if (options.wanted(QStringLiteral("store_use_case")))
        print(
            {QStringLiteral("store_use_case"), medianMs(options.runsOr(21), storeOne),
             QStringLiteral("ms"),
             engine.medianMs(options.runsOr(5),
                             {kEngineRecountSetup +
                                  parameter(QStringLiteral("@module"), QStringLiteral("MODULE 1")) +
                                  parameter(QStringLiteral("@productivity"), QStringLiteral("3")),
                              engineStore, 10}),
             30});

    // Phase plan and detailed schedule over the stored holidays, each read
    // once per computation as the schedule window reads them.
    const auto schedule = [&] {
        const HolidaySet holidays = checked(loadHolidays(db));
        const QList<TemplateRow> activities = checked(loadActivityTemplate(db));
        QString error;
        const PhasePlan plan =
            schedule_phases(default_efforts(500), 2, 4, QDate(2026, 1, 5), holidays);
        const QList<DetailRow> rows = build_detail_rows(
            activities, {plan, QStringLiteral("2"), QStringLiteral("4"), holidays}, &error);
        check(rows.size() == kDetailRowCount, error);
    };
    if (options.wanted(QStringLiteral("schedule_with_detail"))) {
        schedule();
        print({QStringLiteral("schedule_with_detail"), medianMs(options.runsOr(51), schedule),
               QStringLiteral("ms"),
               engine.medianMs(options.runsOr(5), {QString(), [](int) { return kEngineSchedule; },
                                                   1, kEngineScheduleInner}),
               1});
    }
}

// The summary of all projects rendered to PDF, over the smaller database.
void benchReport(const Options& options)
{
    const QString path = QDir(options.reportData).filePath(kDatabaseFileName);
    FileConnection con(path);
    QSqlDatabase db = open(con);
    const qint64 projects = count(db, QStringLiteral("SELECT COUNT(*) FROM project"));
    const QString name = QStringLiteral("summary_pdf_%1_projects").arg(projects);
    if (!options.wanted(name)) return;
    check(true, estimationdata(db));
    const QString organisation = checked(loadOrganisation(db)).name;
    QString error;
    QTemporaryDir out;
    if (!out.isValid()) fail(QStringLiteral("no temporary folder"));
    const QString pdf = out.filePath(QStringLiteral("summary.pdf"));
    const auto render = [&] {
        const report::ReportJob job = checked(report::allProjectsReport(db, organisation));
        check(report::writePdf(job, pdf, path, {}, &error) > 0, error);
    };
    print({name, medianMs(options.runsOr(3), render), QStringLiteral("ms"),
           EngineTool(options.sqlite3, path)
               .medianMs(options.runsOr(5), {QString(), [](int) { return kEngineReport; }}),
           3000});
}

// The summary of all projects rendered to PDF when the longest project name
// (held by a sibling tool or a restored file; the windows take 50
// characters) is a million characters: one of words, one a single word.
// Beside it the same with names of 100,000 characters: text layout that
// takes time in proportion to a text's length makes the ratio 10.
void benchLongNames(const Options& options)
{
    const QString name = QStringLiteral("summary_pdf_name_1000000_chars");
    if (!options.wanted(name)) return;
    QTemporaryDir dir;
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    const auto renderWithNamesOf = [&](int length) {
        const QString path =
            dir.filePath(QStringLiteral("%1/%2").arg(length).arg(kDatabaseFileName));
        QDir().mkpath(QFileInfo(path).path());
        check(true, createOrUpgradeDatabase(path));
        FileConnection con(path);
        QSqlDatabase db = open(con);
        const QString insert = QStringLiteral(
            "INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, fmc_qv_project_type, "
            "fmc_et_est_tech) VALUES (?, ?, 'Development', 'Use Case Points')");
        check(true, runSql(db, insert,
                           {QStringLiteral("W"), QStringLiteral("word ").repeated(length / 5)})
                        .error());
        check(true, runSql(db, insert, {QStringLiteral("X"), QString(length, u'x')}).error());
        check(true, estimationdata(db));
        const QString pdf = dir.filePath(QStringLiteral("%1/summary.pdf").arg(length));
        return medianMs(options.runsOr(3), [&] {
            QString error;
            const report::ReportJob job = checked(report::allProjectsReport(db, QString()));
            check(report::writePdf(job, pdf, path, {}, &error) > 0, error);
        });
    };
    const double shorter = renderWithNamesOf(100000);
    Figure f{name, renderWithNamesOf(1000000), QStringLiteral("ms"), shorter, 3000};
    f.versus = QStringLiteral("100,000 chars");
    f.ratioGoal = 15;
    print(f);
}

// Write transactions as every store operation runs them (BEGIN IMMEDIATE,
// so that writers wait for each other), beside the same transactions begun
// the engine's default way, which cannot wait: taking the lock up front costs
// nothing measurable. The disk's flush is left out (synchronous off on this
// scratch database), as it is the same for both and would drown the
// difference; the two kinds alternate transaction by transaction, and the
// figure is 1000 times the median transaction of each kind.
void benchTransactions(const Options& options)
{
    const QString name = QStringLiteral("write_transactions_1000");
    if (!options.wanted(name)) return;
    QTemporaryDir dir;
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    const QString path = dir.filePath(kDatabaseFileName);
    check(true, createOrUpgradeDatabase(path));
    FileConnection con(path);
    QSqlDatabase db = open(con);
    check(true, runSql(db, QStringLiteral("PRAGMA synchronous = OFF")).error());
    const QString insert = QStringLiteral("INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES (?)");
    int day = 0;
    const auto transaction = [&](bool immediate) {
        QSqlQuery q(db);
        const QVariantList values{QDate(2000, 1, 1).addDays(++day).toString(Qt::ISODate)};
        QElapsedTimer timer;
        timer.start();
        if (immediate) {
            ScopedTransaction tx(db);
            check(true, tx.begin());
            check(true, runSql(db, insert, values).error());
            check(true, tx.commit());
        } else {
            check(db.transaction(), QString());
            check(true, runSql(db, insert, values).error());
            check(db.commit(), QString());
        }
        return timer.nsecsElapsed() / 1e6;
    };
    // The median transaction of each kind stands for it: a burst of other
    // work on the machine moves a few transactions, not the median.
    QList<double> immediate, deferred;
    for (int i = 0; i < 1000 * options.runsOr(9); ++i) {
        // Each kind goes first every other time.
        const bool immediateFirst = i % 2 == 0;
        const double first = transaction(immediateFirst);
        const double second = transaction(!immediateFirst);
        immediate << (immediateFirst ? first : second);
        deferred << (immediateFirst ? second : first);
    }
    print({name + QStringLiteral("_begin_immediate"), median(immediate) * 1000,
           QStringLiteral("ms"), median(deferred) * 1000, median(deferred) * 1000 * 1.1,
           QStringLiteral("begin_deferred")});
}

// One run of a program as a whole process, from start to exit, with its
// output thrown away: the wall time and its peak resident memory.
struct WholeRun {
    double ms = 0;
    double peakMb = 0;
};

WholeRun runWhole(const QString& program, const QStringList& args, const QString& input = {})
{
    QList<QByteArray> words{QFile::encodeName(program)};
    for (const QString& a : args)
        words << a.toLocal8Bit();
    QList<char*> argv;
    for (QByteArray& w : words)
        argv << w.data();
    argv << nullptr;
    const QByteArray in = input.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(input);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv.first(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) fail(program + QStringLiteral(" does not start"));
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(program + u' ' + args.join(u' ') + QStringLiteral(" failed"));
    return {timer.nsecsElapsed() / 1e6, usage.ru_maxrss / 1024.0};
}

// Waits until the database file has been left alone long enough that a
// check passing on it is remembered (store/file_check.h), then runs `args`
// once, untimed: the command after it starts with no check of the file.
void settleAndCheck(const Options& options, const QStringList& args)
{
    QThread::msleep(2200);
    runWhole(options.cli, args);
}

// `tervox-cli summary` as a user runs it, a whole process (its output thrown
// away), beside the engine doing the same work as set-based SQL, also a whole
// process: the sqlite3 tool running engineSummaryCommand over a copy of the
// same database; and beside the sqlite3 tool running the rebuild alone as one
// statement, printing nothing. The runs alternate; the first run of ours,
// which brings the efforts up to date, is not timed, nor the one after it
// that checks the unchanged file whole (remembered from then on). Then the
// same command on a file changed before every run, which it checks whole
// beside its work; and the command's peak memory.
void benchSummaryCommand(const Options& options)
{
    if (options.cli.isEmpty() || !options.wanted(QStringLiteral("cli_summary"))) return;
    const QString path = QDir(options.data).filePath(kDatabaseFileName);
    qint64 projects = 0;
    {
        FileConnection con(path);
        projects = count(open(con), QStringLiteral("SELECT COUNT(*) FROM project"));
    }
    QTemporaryDir engineDir;
    if (!engineDir.isValid()) fail(QStringLiteral("no temporary folder"));
    const QString enginePath = engineDir.filePath(kDatabaseFileName);
    const auto scriptOf = [&engineDir](const QString& name, const QString& sql) {
        const QString script = engineDir.filePath(name);
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(sql.toUtf8()) < 0 || !file.flush())
            fail(QStringLiteral("cannot write ") + script);
        return script;
    };
    const QString command = scriptOf(QStringLiteral("summary.sql"), engineSummaryCommand());
    const QString rebuild = scriptOf(
        QStringLiteral("rebuild.sql"),
        QStringLiteral(".parameter init\n") + techniqueParameters() + engineRebuild() + u'\n');
    // A consistent copy even while another connection holds the file.
    runWhole(options.sqlite3, {path, QStringLiteral(".backup '%1'").arg(enginePath)});
    const QStringList ours{QStringLiteral("--data-dir"), options.data, QStringLiteral("summary")};
    const QStringList engine{QStringLiteral("-bail"), enginePath};
    runWhole(options.cli, ours);
    settleAndCheck(options, ours);
    runWhole(options.sqlite3, engine, command);
    QList<double> oursMs, engineMs, rebuildMs, peakMb;
    for (int r = 0; r < options.runsOr(7); ++r) {
        const WholeRun run = runWhole(options.cli, ours);
        oursMs << run.ms;
        peakMb << run.peakMb;
        engineMs << runWhole(options.sqlite3, engine, command).ms;
        rebuildMs << runWhole(options.sqlite3, engine, rebuild).ms;
    }
    Figure time{QStringLiteral("cli_summary_%1_projects").arg(projects), median(oursMs),
                QStringLiteral("ms"), median(engineMs), std::nullopt};
    time.ratioGoal = 1.5;
    print(time);
    Figure versusSql{QStringLiteral("cli_summary_%1_projects_vs_sql").arg(projects),
                     median(oursMs), QStringLiteral("ms"), median(rebuildMs), std::nullopt,
                     QStringLiteral("one_statement")};
    versusSql.ratioGoal = 1.5;
    print(versusSql);
    print({QStringLiteral("cli_summary_peak_memory"), median(peakMb), QStringLiteral("MB"),
           std::nullopt, 50});
    // A file written since its last check is checked whole beside the work.
    QList<double> checkedMs;
    for (int r = 0; r < options.runsOr(5); ++r) {
        runWhole(options.sqlite3,
                 {path, QStringLiteral("UPDATE tmcqv_settings SET fmc_qv_value = fmc_qv_value")});
        checkedMs << runWhole(options.cli, ours).ms;
    }
    print({QStringLiteral("cli_summary_%1_projects_changed_file").arg(projects),
           median(checkedMs), QStringLiteral("ms"), std::nullopt, std::nullopt});
    settleAndCheck(options, ours);
}

// A reading command on the large file unchanged since its last check: the
// whole process, start-up included, with no check of the file.
void benchStartUnchanged(const Options& options)
{
    if (options.cli.isEmpty() || !options.wanted(QStringLiteral("cli_start_unchanged_file")))
        return;
    const QStringList args{QStringLiteral("--data-dir"), options.data,
                           QStringLiteral("organisation"), QStringLiteral("show")};
    settleAndCheck(options, args);
    QList<double> ms;
    for (int r = 0; r < options.runsOr(11); ++r)
        ms << runWhole(options.cli, args).ms;
    print({QStringLiteral("cli_start_unchanged_file"), median(ms), QStringLiteral("ms"),
           std::nullopt, 50});
}

// The two programs from process start: the command line's --version and the
// application until the estimation sheet is shown.
void benchStartUp(const Options& options)
{
    if (!options.cli.isEmpty() && options.wanted(QStringLiteral("cli_version_start")))
        print({QStringLiteral("cli_version_start"),
               medianMs(options.runsOr(11), [&] { startCli(options.cli); }), QStringLiteral("ms"),
               std::nullopt, std::nullopt});
    if (options.gui.isEmpty() || !options.wanted(QStringLiteral("sheet_"))) return;
    QList<double> shown, memory;
    for (int r = 0; r < options.runsOr(5); ++r) {
        const QHash<QString, double> v = startupCheck(options.gui, options.data);
        shown << v.value(QStringLiteral("sheet_shown_ms"), -1);
        memory << v.value(QStringLiteral("peak_memory_kb"), -1) / 1024;
    }
    print({QStringLiteral("sheet_shown"), median(shown), QStringLiteral("ms"), std::nullopt, 300});
    print({QStringLiteral("sheet_peak_memory"), median(memory), QStringLiteral("MB"), std::nullopt,
           80});
}

// The costing and schedule windows opened over the large database after the
// sheet: how long showing each took, and the longest time the program did not
// answer in the three seconds after (the costing's rebuild of the summary runs
// beside it then).
void benchWindows(const Options& options)
{
    if (options.gui.isEmpty()) return;
    const std::pair<QString, QString> windows[] = {
        {QStringLiteral("frm_cost_estimation"), QStringLiteral("cost_window")},
        {QStringLiteral("Schedule"), QStringLiteral("schedule_window")}};
    for (const auto& [window, figure] : windows) {
        if (!options.wanted(figure)) continue;
        QList<double> shown, stalls;
        for (int r = 0; r < options.runsOr(5); ++r) {
            const QHash<QString, double> v =
                startupCheck(options.gui, options.data, {QStringLiteral("--open-window"), window});
            shown << v.value(QStringLiteral("window_shown_ms"), -1);
            stalls << v.value(QStringLiteral("longest_stall_ms"), -1);
        }
        print({figure + QStringLiteral("_shown"), median(shown), QStringLiteral("ms"), std::nullopt,
               300});
        print({figure + QStringLiteral("_longest_stall"), median(stalls), QStringLiteral("ms"),
               std::nullopt, 100});
    }
}

// A history of 10,000 projects imported from CSV into a fresh database, and
// the calibration over it (reading the pairs and fitting all three methods).
void benchEvidence(const Options& options)
{
    const bool importWanted = options.wanted(QStringLiteral("history_import_10000"));
    const bool calibrateWanted = options.wanted(QStringLiteral("calibrate_10000"));
    if (!importWanted && !calibrateWanted) return;
    QTemporaryDir dir;
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    QByteArray csv("name,type,uaw,uucw,tcf,ecf,actual_hours,completed\r\n");
    for (int i = 0; i < 10000; ++i)
        csv += QStringLiteral("\"Project %1\",%2,%3,%4,1.0%5,0.9%6,%7,2024-%8-15\r\n")
                   .arg(i)
                   .arg(i % 3 ? QStringLiteral("Development") : QStringLiteral("Maintenance"))
                   .arg(5 + i % 20)
                   .arg(50 + (i * 7) % 400)
                   .arg(i % 10)
                   .arg(i % 10)
                   .arg(200 + (i * 13) % 4000)
                   .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    const QString file = dir.filePath(QStringLiteral("history.csv"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(csv) != csv.size() || !out.flush())
        fail(QStringLiteral("cannot write ") + file);
    out.close();
    const QString path = dir.filePath(kDatabaseFileName);
    check(true, createOrUpgradeDatabase(path));
    FileConnection con(path);
    QSqlDatabase db = open(con);
    const auto import = [&] {
        const evidence::ImportOutcome outcome = evidence::importHistoryFile(db, file);
        if (!outcome.ok || outcome.imported != 10000) fail(outcome.message);
    };
    // Every run after the first replaces the 10,000 rows stored before.
    const double importMs = medianMs(options.runsOr(3), import);
    const EngineTool engine(options.sqlite3, path);
    if (importWanted) {
        // The engine stores the same rows from the file read by its own tool
        // (untimed): replaced by name (keyed by its capitals, as ours; the
        // names are ASCII), AUCP from its parts, hours to days.
        const QString setup = QStringLiteral(".import --csv --schema temp %1 staging\n").arg(file);
        const QString store = QStringLiteral(
            "BEGIN;\n"
            "DELETE FROM tmcqv_history WHERE fmc_qv_name_key IN (SELECT upper(name) FROM "
            "staging);\n"
            "INSERT INTO tmcqv_history (fmc_qv_name, fmc_qv_name_key, fmc_qv_project_type, "
            "fmc_qv_aucp, fmc_qv_actual_days, fmc_qv_completed) SELECT name, upper(name), type, "
            "round((uaw + uucw) * tcf * ecf, 2), actual_hours / 8.0, completed FROM staging;\n"
            "COMMIT;");
        print({QStringLiteral("history_import_10000"), importMs, QStringLiteral("ms"),
               engine.medianMs(options.runsOr(3), {setup, [&](int) { return store; }}), 1000});
    }
    if (!calibrateWanted) return;
    const auto calibrate = [&] {
        const QList<evidence::Observation> observations =
            checked(evidence::readObservations(db, QString()));
        check(evidence::calibrate(observations)->n == 10000, QString());
    };
    // The engine's share: the two sums-based fits over the same rows.
    const QString sums =
        QStringLiteral("SELECT COUNT(*), SUM(fmc_qv_aucp) / SUM(fmc_qv_actual_days), "
                       "SUM(fmc_qv_actual_days * fmc_qv_aucp) / SUM(fmc_qv_aucp * fmc_qv_aucp) "
                       "FROM tmcqv_history WHERE fmc_qv_aucp > 0 AND fmc_qv_actual_days > 0;");
    print({QStringLiteral("calibrate_10000"), medianMs(options.runsOr(5), calibrate),
           QStringLiteral("ms"),
           engine.medianMs(options.runsOr(5), {QString(), [&](int) { return sums; }}), 1000});
}

// 10,000 use cases imported from CSV into a project: read, every row through
// the sheet's checks (the duplicate check sees the rows before it), stored in
// one transaction with one recount. Each run replaces the list of the run
// before.
void benchUseCaseImport(const Options& options)
{
    if (!options.wanted(QStringLiteral("use_case_import_10000"))) return;
    QTemporaryDir dir;
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    QByteArray csv("module,use case,complexity,simple actors,average actors,complex actors\r\n");
    for (int i = 0; i < 10000; ++i)
        csv += QStringLiteral("Module %1,Use case %2,%3,%4,1,0\r\n")
                   .arg(i % 40)
                   .arg(i)
                   .arg(QStringList{"Simple", "Average", "Complex"}[i % 3])
                   .arg(i % 3)
                   .toUtf8();
    const QString file = dir.filePath(QStringLiteral("use cases.csv"));
    writeFile(file, csv);
    const QString path = dir.filePath(kDatabaseFileName);
    const std::unique_ptr<FileConnection> con = databaseWithProject(path);
    QSqlDatabase db = con->con.cn();
    interchange::UseCaseTarget target;
    target.projectId = QStringLiteral("P1");
    target.replace = true;
    target.productivity = QStringLiteral("0.5");
    const auto import = [&] {
        interchange::UseCaseFile rows = interchange::readUseCaseFile(file);
        checked(interchange::importUseCases(db, target, true, &rows));
        check(rows.error.isEmpty() && rows.refused() == 0 && rows.rows.size() == 10000,
              rows.error + rows.refusals());
    };
    const double importMs = medianMs(options.runsOr(3), import);
    // The engine stores the same rows from the file read by its own tool
    // (untimed), replacing the project's list, without any check.
    const EngineTool engine(options.sqlite3, path);
    const QString setup = QStringLiteral(".import --csv --schema temp '%1' staging\n").arg(file);
    const QString store = QStringLiteral(
        "BEGIN;\n"
        "DELETE FROM tmcqv_usecase_list WHERE fmc_qv_project_id = 'P1';\n"
        "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
        "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, fmc_qv_actors_average, "
        "fmc_qv_actors_complex, fmc_qv_productivity) SELECT 'P1', upper(module), \"use case\", "
        "complexity, \"simple actors\", \"average actors\", \"complex actors\", '0.5' FROM "
        "staging;\n"
        "COMMIT;");
    print({QStringLiteral("use_case_import_10000"), importMs, QStringLiteral("ms"),
           engine.medianMs(options.runsOr(3), {setup, [&](int) { return store; }}), 1000});
}

// A use case model of 5,000 use cases in 25 modules, each with a description
// of 4 to 9 steps, linked to two of 60 actors (a third of them specialising
// another), as a diagram and as UML 2.x XMI: read, derived and judged
// against a project that holds half of them (every row through the sheet's
// checks, matched by name, in a transaction rolled back): what the preview
// shows. The engine's counterpart is only the matching of the names.
QByteArray modelDiagram(int useCases)
{
    QString text = QStringLiteral("@startuml\nleft to right direction\n");
    for (int a = 0; a < 60; ++a)
        text += QStringLiteral("actor \"Actor %1\" as A%1%2\n")
                    .arg(a)
                    .arg(a % 5 == 0 ? QStringLiteral(" <<system>>") : QString());
    for (int a = 20; a < 40; ++a)
        text += QStringLiteral("A%1 <|-- A%2\n").arg(a - 20).arg(a);
    for (int m = 0; m < 25; ++m) {
        text += QStringLiteral("rectangle \"Module %1\" {\n").arg(m);
        for (int u = m; u < useCases; u += 25) {
            text += QStringLiteral("  usecase UC%1 as \"Use case %1\n  --\n").arg(u);
            for (int step = 1; step <= 4 + u % 6; ++step)
                text += QStringLiteral("  %1. The actor does step %1\n").arg(step);
            text += QStringLiteral("  \"\n");
        }
        text += QStringLiteral("}\n");
    }
    for (int u = 0; u < useCases; ++u)
        text += QStringLiteral("A%1 --> UC%2\nUC%2 <-- A%3\n").arg(u % 60).arg(u).arg((u + 7) % 60);
    return (text + QStringLiteral("@enduml\n")).toUtf8();
}

QByteArray modelXmi(int useCases)
{
    QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmi:XMI xmi:version=\"2.1\" "
                       "xmlns:xmi=\"http://schema.omg.org/spec/XMI/2.1\" "
                       "xmlns:uml=\"http://schema.omg.org/spec/UML/2.1\">\n<uml:Model xmi:id=\"m\" "
                       "name=\"Bench\">\n");
    for (int a = 0; a < 60; ++a) {
        text += QStringLiteral("<packagedElement xmi:type=\"uml:Actor\" xmi:id=\"a%1\" "
                               "name=\"Actor %1\">")
                    .arg(a);
        if (a >= 20 && a < 40)
            text += QStringLiteral("<generalization xmi:id=\"g%1\" general=\"a%2\"/>")
                        .arg(a)
                        .arg(a - 20);
        text += QStringLiteral("</packagedElement>\n");
    }
    for (int m = 0; m < 25; ++m) {
        text += QStringLiteral("<packagedElement xmi:type=\"uml:Package\" xmi:id=\"p%1\" "
                               "name=\"Module %1\">\n")
                    .arg(m);
        for (int u = m; u < useCases; u += 25) {
            QString steps;
            for (int step = 1; step <= 4 + u % 6; ++step)
                steps += QStringLiteral("%1. The actor does step %1&#10;").arg(step);
            text += QStringLiteral("<packagedElement xmi:type=\"uml:UseCase\" xmi:id=\"u%1\" "
                                   "name=\"Use case %1\"><ownedComment xmi:id=\"c%1\" "
                                   "body=\"%2\"/></packagedElement>\n")
                        .arg(u)
                        .arg(steps);
        }
        text += QStringLiteral("</packagedElement>\n");
    }
    for (int u = 0; u < useCases; ++u)
        for (int k : {u % 60, (u + 7) % 60})
            text += QStringLiteral("<packagedElement xmi:type=\"uml:Association\" "
                                   "xmi:id=\"as%1_%2\" memberEnd=\"e%1_%2 f%1_%2\"><ownedEnd "
                                   "xmi:id=\"e%1_%2\" type=\"a%2\"/><ownedEnd xmi:id=\"f%1_%2\" "
                                   "type=\"u%1\"/></packagedElement>\n")
                        .arg(u)
                        .arg(k);
    return (text + QStringLiteral("</uml:Model>\n</xmi:XMI>\n")).toUtf8();
}

void benchModelImport(const Options& options)
{
    const QString prefix = QStringLiteral("model_preview_5000");
    if (!options.wanted(prefix) && !options.only.startsWith(prefix)) return;
    QTemporaryDir dir;
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    const std::unique_ptr<FileConnection> con =
        databaseWithProject(dir.filePath(kDatabaseFileName));
    QSqlDatabase db = con->con.cn();
    interchange::UseCaseTarget target;
    target.projectId = QStringLiteral("P1");
    target.productivity = QStringLiteral("0.5");
    interchange::DerivationChoices choices;
    // Half the model stored before: the preview finds them the same or changed.
    {
        const QString half = dir.filePath(QStringLiteral("half.puml"));
        writeFile(half, modelDiagram(2500));
        interchange::ModelPreview stored;
        checked(interchange::importModel(db, target, interchange::readModelFile(half), choices,
                                         true, &stored));
        check(stored.file.refused() == 0 && stored.added() == 2500, stored.file.refusals());
    }
    // The engine's part of the work: the model's names matched against the
    // stored list, set-based, from a table its own tool read (untimed).
    QByteArray names("name\n");
    for (int u = 0; u < 5000; ++u)
        names += QStringLiteral("Use case %1\n").arg(u).toUtf8();
    const QString namesFile = dir.filePath(QStringLiteral("names.csv"));
    writeFile(namesFile, names);
    const EngineTool engine(options.sqlite3, dir.filePath(kDatabaseFileName));
    const EngineWork match{
        QStringLiteral(".import --csv --schema temp '%1' staging").arg(namesFile), [](int) {
            return QStringLiteral(
                "SELECT count(*), count(u.rowkey) FROM staging s LEFT JOIN tmcqv_usecase_list u "
                "ON u.fmc_qv_project_id = 'P1' AND upper(u.fmc_qv_Usecase_Desc) = "
                "upper(s.name);");
        }};
    for (const auto& [suffix, bytes] : {std::pair{QStringLiteral("puml"), modelDiagram(5000)},
                                        std::pair{QStringLiteral("xmi"), modelXmi(5000)}}) {
        const QString name = prefix + u'_' + suffix;
        if (!options.wanted(name)) continue;
        const QString file = dir.filePath(QStringLiteral("model.") + suffix);
        writeFile(file, bytes);
        const auto preview = [&] {
            const interchange::UseCaseModel model = interchange::readModelFile(file);
            check(model.ok(), model.error);
            interchange::ModelPreview p;
            checked(interchange::importModel(db, target, model, choices, false, &p));
            check(p.file.rows.size() == 5000 && p.file.refused() == 0 && p.added() == 2500,
                  p.derived.error + p.file.refusals());
        };
        print({name, medianMs(options.runsOr(5), preview), QStringLiteral("ms"),
               engine.medianMs(options.runsOr(5), match), 1000});
    }
}

// The summary rebuild as the server runs it set-based: the same statement,
// with the technique texts bound once as a row joined to every project, the
// comparisons counted by CASE, the counts kept as texts summed as numbers
// and the rounding done in decimals.
QString serverSummaryInsert()
{
    QString sql = engineSummaryInsert();
    for (const QString& name :
         {QStringLiteral("op"), QStringLiteral("fpa2"), QStringLiteral("fp"), QStringLiteral("tb"),
          QStringLiteral("ucp"), QStringLiteral("loc"), QStringLiteral("cocomo")})
        sql.replace(u'@' + name, QStringLiteral("k.") + name);
    for (int i = 1; i <= 3; ++i)
        sql.replace(QStringLiteral("(x.fmc_qv_etr%1 <> '')").arg(i),
                    QStringLiteral("CASE WHEN x.fmc_qv_etr%1 <> '' THEN 1 ELSE 0 END").arg(i));
    for (const QString& column :
         {QStringLiteral("x.fmc_qv_idets"), QStringLiteral("x.fmc_qv_odets")})
        sql.replace(QStringLiteral("SUM(%1)").arg(column),
                    QStringLiteral("SUM(CAST(%1 AS DOUBLE PRECISION))").arg(column));
    for (const QString& column : fpa2RatingColumnNames())
        sql.replace(QRegularExpression(QStringLiteral("\\ba\\.%1\\b").arg(column)),
                    QStringLiteral("CAST(a.%1 AS DOUBLE PRECISION)").arg(column));
    // The ratings row is one per project: grouped by its key, its columns
    // may be read.
    sql.replace(QStringLiteral("GROUP BY x.fmc_qv_proj_id)"),
                QStringLiteral("GROUP BY x.fmc_qv_proj_id, a.rowkey)"));
    sql.replace(QStringLiteral("ROUND(CASE"), QStringLiteral("ROUND(CAST(CASE"));
    sql.replace(QStringLiteral("END, 2)"), QStringLiteral("END AS NUMERIC), 2)"));
    sql.replace(QStringLiteral("FROM project p "),
                QStringLiteral("FROM project p CROSS JOIN (SELECT CAST(? AS VARCHAR) AS op, "
                               "CAST(? AS VARCHAR) AS fp, CAST(? AS VARCHAR) AS tb, "
                               "CAST(? AS VARCHAR) AS ucp, CAST(? AS VARCHAR) AS loc, "
                               "CAST(? AS VARCHAR) AS cocomo, CAST(? AS VARCHAR) AS fpa2) k "));
    sql.chop(2); // ";\n"
    return sql;
}

const QString kServerStoreCheck =
    QStringLiteral("SELECT COUNT(*) FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ? "
                   "AND upper(fmc_qv_Usecase_Desc) = upper(?)");
const QString kServerStoreInsert = QStringLiteral(
    "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, fmc_qv_Usecase_Desc, "
    "fmc_qv_complexity, fmc_qv_actors_simple, fmc_qv_actors_average, fmc_qv_actors_complex) "
    "VALUES (?, ?, ?, ?, 1, 0, 1)");
const QString kServerStoreProductivity = QStringLiteral(
    "UPDATE tmcqv_usecase_list SET fmc_qv_productivity = ? WHERE fmc_qv_project_id = ? "
    "AND (fmc_qv_productivity IS NULL OR fmc_qv_productivity <> ?)");
const QString kServerRecount = QStringLiteral(
    "UPDATE Report_UseCase SET (Actors_Simple, Actors_Avg, Actors_Complex, UseCase_Simple, "
    "UseCase_Avg, UseCase_Complex) = (SELECT SUM(fmc_qv_actors_simple), "
    "SUM(fmc_qv_actors_average), SUM(fmc_qv_actors_complex), "
    "SUM(CASE WHEN fmc_qv_complexity = ? THEN 1 ELSE 0 END), "
    "SUM(CASE WHEN fmc_qv_complexity = ? THEN 1 ELSE 0 END), "
    "SUM(CASE WHEN fmc_qv_complexity = ? THEN 1 ELSE 0 END) "
    "FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ?) "
    "WHERE rowkey = (SELECT MIN(rowkey) FROM Report_UseCase WHERE Project_Id = ?)");

// `tervox-cli summary` and a reading command on the server, whole processes
// (no file to check there), beside the server's own client running the
// rebuild as one statement in one transaction, printing nothing.
void benchServerCommands(const Options& options, qint64 projects)
{
    if (options.cli.isEmpty()) return;
    const QString name = QStringLiteral("pg_cli_summary_%1_projects_vs_sql").arg(projects);
    const QStringList ours{QStringLiteral("--database"), options.server, QStringLiteral("summary")};
    if (options.wanted(name)) {
        QString insert = serverSummaryInsert();
        for (const QString& technique : kEstimationTechniques.mid(0, 7)) {
            QString literal = technique;
            literal.replace(u'\'', QStringLiteral("''"));
            insert.replace(insert.indexOf(u'?'), 1, u'\'' + literal + u'\'');
        }
        QTemporaryDir dir;
        if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
        const QString script = dir.filePath(QStringLiteral("rebuild.sql"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QStringLiteral("BEGIN;\nDELETE FROM Report_EstimationData;\n%1;\nCOMMIT;\n")
                           .arg(insert)
                           .toUtf8()) < 0 ||
            !file.flush())
            fail(QStringLiteral("cannot write ") + script);
        file.close();
        const QStringList engine{QStringLiteral("-qAtX"), QStringLiteral("-v"),
                                 QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"),
                                 options.server, QStringLiteral("-f"), script};
        runWhole(options.cli, ours);
        QList<double> oursMs, engineMs;
        for (int r = 0; r < options.runsOr(5); ++r) {
            oursMs << runWhole(options.cli, ours).ms;
            engineMs << runWhole(QStringLiteral("psql"), engine).ms;
        }
        Figure f{name, median(oursMs), QStringLiteral("ms"), median(engineMs), std::nullopt,
                 QStringLiteral("one_statement")};
        f.ratioGoal = 1.5;
        print(f);
        runWhole(options.cli, ours); // the summary as ours leaves it
    }
    if (options.wanted(QStringLiteral("pg_cli_start"))) {
        const QStringList reading{QStringLiteral("--database"), options.server,
                                  QStringLiteral("organisation"), QStringLiteral("show")};
        QList<double> ms;
        for (int r = 0; r < options.runsOr(11); ++r)
            ms << runWhole(options.cli, reading).ms;
        print({QStringLiteral("pg_cli_start"), median(ms), QStringLiteral("ms"), std::nullopt, 50});
    }
}

// The summary rebuild and storing a use case on a team's server holding a
// copy of the large database: ours beside the server doing the same work as
// set-based statements (timed here, each one round trip to the server).
void benchServer(const Options& options)
{
    if (options.server.isEmpty()) return;
    const DatabaseLocation location = checked(parseLocation(options.server));
    Database database(location);
    QSqlDatabase db = checked(database.open(QStringLiteral("bench-server")));
    const qint64 projects = count(db, QStringLiteral("SELECT COUNT(*) FROM project"));
    const qint64 useCases = count(
        db, QStringLiteral("SELECT COUNT(*) FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ?"),
        {kBigProject});
    QTextStream(stdout) << "# PostgreSQL: " << projects << " projects, " << useCases
                        << " use cases in the big project" << Qt::endl;
    const auto serverMs = [&](int runs, const std::function<Result<>()>& work) {
        return medianMs(runs, [&] { check(true, transact(db, work)); });
    };
    const QString rebuildName = QStringLiteral("pg_summary_rebuild_%1_projects").arg(projects);
    if (options.wanted(rebuildName)) {
        check(true, estimationdata(db));
        QVariantList techniques;
        for (int i = 0; i < 7; ++i)
            techniques << kEstimationTechniques.at(i);
        const QString insert = serverSummaryInsert();
        Figure f{rebuildName, medianMs(options.runsOr(5), [&] { check(true, estimationdata(db)); }),
                 QStringLiteral("ms"),
                 serverMs(options.runsOr(5),
                          [&]() -> Result<> {
                              const Result<QSqlQuery> emptied =
                                  runSql(db, QStringLiteral("DELETE FROM Report_EstimationData"));
                              if (!emptied) return emptied.failure();
                              const Result<QSqlQuery> filled = runSql(db, insert, techniques);
                              if (!filled) return filled.failure();
                              return {};
                          }),
                 std::nullopt};
        f.versus = QStringLiteral("set-based");
        f.ratioGoal = 2;
        print(f);
        check(true, estimationdata(db)); // the summary as ours leaves it
    }
    const estimation::Factors factors{1.02, 0.995f};
    int stored = 0;
    if (options.wanted(QStringLiteral("pg_store_use_case"))) {
        const auto storeOne = [&] { storeBenchUseCase(db, factors, ++stored); };
        storeOne();
        Figure f{
            QStringLiteral("pg_store_use_case"), medianMs(options.runsOr(21), storeOne),
            QStringLiteral("ms"),
            serverMs(
                options.runsOr(21),
                [&]() -> Result<> {
                    const QString name = QStringLiteral("Set-based %1").arg(++stored);
                    for (const auto& [sql, values] :
                         {std::pair{kServerStoreCheck, QVariantList{kBigProject, name}},
                          std::pair{kServerStoreInsert,
                                    QVariantList{kBigProject, "MODULE 1", name, ucp::kSimple}},
                          std::pair{kServerStoreProductivity, QVariantList{"3", kBigProject, "3"}},
                          std::pair{kServerRecount,
                                    QVariantList{ucp::kSimple, ucp::kAverage, ucp::kComplex,
                                                 kBigProject, kBigProject}}}) {
                        const Result<QSqlQuery> q = runSql(db, sql, values);
                        if (!q) return q.failure();
                    }
                    return {};
                }),
            20};
        f.versus = QStringLiteral("set-based");
        print(f);
    }
    db = QSqlDatabase();
    closeConnection(QStringLiteral("bench-server"));
    benchServerCommands(options, projects);
}

} // namespace

int main(int argc, char** argv)
{
    // Reports measure text with fonts, which needs a graphical application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    const Options options = parse(app.arguments());
    benchSummaryCommand(options);
    benchStartUnchanged(options);
    benchLargeDatabase(options);
    benchReport(options);
    benchLongNames(options);
    benchTransactions(options);
    benchEvidence(options);
    benchUseCaseImport(options);
    benchModelImport(options);
    benchStartUp(options);
    benchWindows(options);
    benchServer(options);
    return 0;
}
