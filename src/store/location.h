#pragma once
// Where the database is: the SQLite file Tervox.mdb of one estimator, or a
// PostgreSQL database that a team shares. Both programs take it from
// `--database URL`, else $TERVOX_DATABASE, else the file in the data
// directory. Credentials of a server come from libpq's own conventions
// (PGPASSWORD, ~/.pgpass, service files) or the URL itself, never from a file
// of Tervox's.

#include "result.h"

#include <QString>
#include <QStringList>

namespace tervox {

inline const QString kDatabaseFileName = QStringLiteral("Tervox.mdb");
inline const QString kDatabaseOption = QStringLiteral("database");
inline const QString kDatabaseVariable = QStringLiteral("TERVOX_DATABASE");

enum class Engine { SQLite, PostgreSQL };

struct DatabaseLocation {
    Engine engine = Engine::SQLite;
    QString filePath; // the database file (SQLite)

    // A server's database (PostgreSQL), as libpq takes it; empty parts are
    // left to libpq's defaults and environment (PGHOST, PGUSER, ...).
    QString host;
    int port = -1;
    QString database;
    QString user;
    QString password;
    // Further libpq keywords from the URL ("sslmode", "service", ...).
    QList<QPair<QString, QString>> parameters;

    bool onServer() const { return engine == Engine::PostgreSQL; }
    // The file path, or the URL without its password: for messages and the
    // main window's status bar.
    QString shown() const;
    // The same location as a text parseLocation() reads back, password
    // included (for a program started with it).
    QString text() const;
};

// A postgresql:// (or postgres://) URL, or the path of a database file. Any
// other URL is refused with a message that names what is accepted.
Result<DatabaseLocation> parseLocation(const QString& text);

// The data directory: `--data-dir DIR` among the arguments, else
// $TERVOX_DATA_DIR, else the platform's application data location.
QString resolveDataDir(const QStringList& arguments);

// `--database URL` (or `--database=URL`) among the arguments, else
// $TERVOX_DATABASE, else Tervox.mdb in `dataDir`.
Result<DatabaseLocation> resolveLocation(const QStringList& arguments, const QString& dataDir);

// The file Tervox.mdb in `dataDir`.
DatabaseLocation fileLocation(const QString& path);

} // namespace tervox
