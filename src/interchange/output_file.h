#pragma once
// Every file an export writes goes through the one safe-write path: whole or
// not at all, never over the database or its own files.

#include <QByteArray>
#include <QString>

namespace tervox::interchange {

// Empty text, or why `path` was not written.
QString writeOutputFile(const QString& path, const QString& databasePath, const QByteArray& bytes);

} // namespace tervox::interchange
