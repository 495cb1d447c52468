#pragma once
// Whole zip archives in memory: the workbook files are small, and keeping
// them in memory lets the export write its result in one go.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tervox {

struct ZipEntry {
    QString name; // folder entries end with "/"
    QByteArray data;
};

// Every entry of an archive, in archive order. On failure the list is empty
// and `error` says why.
QList<ZipEntry> readZip(const QByteArray& archive, QString* error);

// A new archive holding the entries in order, compressed; empty on failure.
QByteArray writeZip(const QList<ZipEntry>& entries, QString* error);

} // namespace tervox
