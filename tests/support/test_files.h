#pragma once
// Files as tests make and look at them: whole contents, folder listings, and
// the sqlite3 program on a database file.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tervox::test {

// The whole file, or "<missing>".
QByteArray contentOf(const QString& path);
// Writes the file whole; a failure ends the test program.
void put(const QString& path, const QByteArray& bytes);
// Every file in the folder, hidden ones too, by name.
QStringList filesIn(const QString& folder);
// The safety copies restores kept of the database file at `databasePath`
// ("Tervox.mdb.before-restore-DATE-TIME" beside it), oldest first, as paths.
QStringList safetyCopiesOf(const QString& databasePath);

// The sqlite3 program; its absence ends the test program with a message.
QString sqliteTool();
// Runs SQL on a file with the sqlite3 program (stopping at the first error)
// and returns its output trimmed; a failure ends the test program.
QString sqlite(const QString& file, const QString& sql);

} // namespace tervox::test
