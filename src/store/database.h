#pragma once
// The database file: where it lives, opening a connection to it, and making
// sure it holds every table at the schema version this program knows.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace tervox {

inline const QString kDatabaseFileName = QStringLiteral("Tervox.mdb");

// Highest schema version this program can read and write.
int currentSchemaVersion();

// The data directory: `--data-dir DIR` among the arguments, else
// $TERVOX_DATA_DIR, else the platform's application data location.
QString resolveDataDir(const QStringList& arguments);

// Creates the database file and its folder when missing and upgrades an older
// schema, then looks for damage (a quick check of the whole file). Returns an
// empty text on success, else the reason; a file that is not a Tervox
// database or is of a newer schema is never modified. A file that can only be
// read here (read-only file or folder) is checked without being changed.
QString createOrUpgradeDatabase(const QString& path);
// The same, up to the schema version `version` only (an older file's shape).
QString createDatabaseAtVersion(const QString& path, int version);

// The database file exists but cannot be written here: its file or folder is
// read-only. Connections to it are opened read-only.
bool isReadOnlyDatabase(const QString& path);

// Opens a named connection to an existing database file and brings its schema
// up to date (read-only when the file cannot be written here). On failure
// `error` holds the engine's text.
QSqlDatabase openConnection(const QString& connectionName, const QString& path, QString* error);

// How a connection of one's own is opened: creating the file, reading and
// writing an existing one, or only reading it.
enum class Access { Create, ReadWrite, ReadOnly };
// Hands a connection of its own to `work` and closes it afterwards. Every
// connection distrusts functions named by a file's schema. Empty text, or the
// cause (the engine's text when the file cannot be opened).
QString withDatabase(const QString& path, Access access,
                     const std::function<QString(QSqlDatabase)>& work);

// Quick: the engine's quick check of the whole file. Full: its integrity
// check, which also compares every index with its table.
enum class Check { Quick, Full };
// Empty text, or "The database file is damaged (first problem found)."
QString checkIntegrity(QSqlDatabase db, Check check);

// Reads the schema version of an open database: empty text when this program
// can read or upgrade it (0 for an empty file), else the reason.
QString inspectDatabase(QSqlDatabase db, int* version);

// Checks a file without changing it: empty text when it is an undamaged
// Tervox database whose schema this program can read or upgrade, else the
// reason.
QString checkDatabaseFile(const QString& path, Check check = Check::Quick);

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
// happen whole or not at all. Every write transaction starts here: it takes
// the write lock at once (waiting up to the busy timeout for another writer),
// tries again a few times, and else fails with "The database is busy: ...
// try again." before anything is written.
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
