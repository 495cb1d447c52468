#include "test_env.h"

#include "store/database.h"

#include <QSqlError>
#include <QtTest>

namespace tervox::test {

TestEnv::TestEnv(QDate today) : clock(today)
{
    // Shown dates follow the locale; tests expect the US short form (1/2/26).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DatabaseLocation location;
    if (!onServer()) {
        location = fileLocation(databasePath());
    } else {
        server_ = std::make_unique<ServerDatabase>();
        if (!server_->error().isEmpty()) {
            const QString unavailable = serverUnavailable();
            qFatal("test database: %s",
                   qPrintable(unavailable.isEmpty() ? server_->error() : unavailable));
        }
        location = must(parseLocation(server_->url()));
        // The programs a test starts (tervox-cli, tervox) find the same
        // database, as a team member's would.
        shownLocation_ = qgetenv("TERVOX_DATABASE");
        qputenv("TERVOX_DATABASE", server_->url().toUtf8());
    }
    database_ = std::make_unique<Database>(location);
    if (const Result<> prepared = database_->prepare(); !prepared)
        qFatal("test database: %s", qPrintable(prepared.error()));
    con_ = std::make_unique<ConClass>(database_.get());
    if (const Result<> opened = con_->conopen(nullptr); !opened)
        qFatal("test connection: %s", qPrintable(opened.error()));
}

TestEnv::~TestEnv()
{
    con_.reset();
    database_.reset();
    if (server_) {
        server_.reset();
        if (shownLocation_.isNull())
            qunsetenv("TERVOX_DATABASE");
        else
            qputenv("TERVOX_DATABASE", shownLocation_);
    }
}

bool TestEnv::onServer()
{
    return qEnvironmentVariable("TERVOX_TEST_ENGINE") == QStringLiteral("postgresql");
}

QString TestEnv::databasePath() const
{
    if (onServer()) return {};
    return dir_.filePath(QStringLiteral("Tervox.mdb"));
}

AppContext TestEnv::context()
{
    AppContext ctx;
    ctx.prompter = &prompter;
    ctx.clock = &clock;
    ctx.dataDir = dir_.path();
    ctx.databasePath = databasePath();
    ctx.database = database_.get();
    ctx.databaseEvents = &database_->events();
    return ctx;
}

QSqlDatabase TestEnv::db()
{
    return con_->cn();
}

QSqlQuery TestEnv::exec(const QString& sql, const QVariantList& params)
{
    QSqlQuery q(db());
    if (!q.prepare(sql))
        qFatal("prepare %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) qFatal("exec %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

QVariant TestEnv::scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

void TestEnv::addProject(const QString& id, const QString& name, const QString& technique,
                         const QString& type)
{
    exec(QStringLiteral("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, "
                        "fmc_qv_project_type, fmc_qv_project_start_date, "
                        "fmc_qv_project_end_date, fmc_et_est_tech) VALUES (?,?,?,?,?,?)"),
         {id, name, type, QStringLiteral("2026-01-02"), QStringLiteral("2026-02-02"), technique});
}

} // namespace tervox::test
