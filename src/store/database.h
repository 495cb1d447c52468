#pragma once
// The database file: where it lives, opening a connection to it, and making
// sure it holds every table at the schema version this program knows.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tervox {

inline const QString kDatabaseFileName = QStringLiteral("Tervox.mdb");

// Highest schema version this program can read and write.
int currentSchemaVersion();

// The data directory: `--data-dir DIR` among the arguments, else
// $TERVOX_DATA_DIR, else the platform's application data location.
QString resolveDataDir(const QStringList& arguments);

// Creates the database file and its folder when missing and upgrades an older
// schema. Returns an empty text on success, else the reason; a file that is
// not a Tervox database or is of a newer schema is never modified.
QString createOrUpgradeDatabase(const QString& path);

// Opens a named connection to an existing database file and brings its schema
// up to date. On failure `error` holds the engine's text.
QSqlDatabase openConnection(const QString& connectionName, const QString& path, QString* error);

// Checks a file without changing it: empty text when it is a Tervox database
// whose schema this program can read or upgrade, else the reason.
QString checkDatabaseFile(const QString& path);

// Runs a prepared query; on failure `error` holds the engine's text.
bool run(QSqlQuery& query, QString* error);
// Prepares and runs a statement without parameters.
bool run(QSqlDatabase db, const QString& sql, QString* error);
// Prepares `sql` on the query's connection; on failure `error` holds the
// engine's text.
bool prepareQuery(QSqlQuery& query, const QString& sql, QString* error);
// Prepares `sql`, binds `values` in order and runs it.
bool runBound(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error);

// Rolls back unless commit() succeeded: writes of several rows or tables
// happen whole or not at all.
class ScopedTransaction {
public:
    explicit ScopedTransaction(QSqlDatabase db);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    bool begin(QString* error);
    bool commit(QString* error);
    void rollback();

private:
    QSqlDatabase db_;
    bool active_ = false;
};

} // namespace tervox
