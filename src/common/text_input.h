#pragma once
// Text files from outside (CSV, calendars) as one string: UTF-8 with or
// without a byte order mark, and nothing else. Binary data, UTF-16 and bytes
// that are not UTF-8 are refused whole, and a file over the size limit is
// refused before it is read.

#include <QByteArray>
#include <QString>

namespace tervox {

struct TextInput {
    QString text;  // without the byte order mark
    QString error; // one sentence for the user; empty when the text was read
    bool ok() const { return error.isEmpty(); }
};

// "Line N: message" for a line from 1, the message alone for line 0.
QString lineMessage(int line, const QString& message);

TextInput decodeText(const QByteArray& bytes, qint64 maxBytes);
TextInput readTextFile(const QString& path, qint64 maxBytes);

} // namespace tervox
