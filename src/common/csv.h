#pragma once
// Comma-separated text as spreadsheets read and write it (RFC 4180): UTF-8 with
// or without a byte order mark, a header row, fields optionally in double
// quotes with a quote inside written twice and line breaks allowed inside
// quotes. Reading is strict: a damaged or foreign file is refused with the
// line where it goes wrong instead of being half read.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tervox::csv {

// Bounds on what is read at all; beyond them the whole text is refused.
struct Limits {
    qint64 maxBytes = 10 * 1024 * 1024;
    int maxRows = 100000;
    int maxFields = 100;
};

struct Row {
    int line = 0; // line of the text on which the row starts, from 1
    QStringList fields;
};

struct Table {
    QChar separator = QLatin1Char(',');
    QList<Row> rows;   // the header first; blank lines are left out
    QString error;     // one sentence for the user; empty when the text was read whole
    int errorLine = 0; // where the error lies, 0 when it concerns the whole text
    bool ok() const { return error.isEmpty(); }
};

// The separator of a text: the one of `,` `;` and tab that its first line
// holds most often outside quotes (`,` before `;` before tab on a tie, `,`
// when the line holds none).
QChar detectSeparator(QStringView text);

// Reads UTF-8 text. Text that is not UTF-8, holds NUL characters or passes a
// limit is refused whole.
Table parse(const QByteArray& bytes, const Limits& limits = {});

// The same for a file; a file over the size limit is refused before it is read.
Table readFile(const QString& path, const Limits& limits = {});

// One field for a row separated by `separator`: in double quotes, with its
// quotes doubled, when it holds the separator, a quote or a line break.
QString quoteField(const QString& field, QChar separator);

// Rows as UTF-8 text, each row ended by CR LF; with `byteOrderMark` the text
// starts with one, which spreadsheet programs take as the sign of UTF-8.
QByteArray write(const QList<QStringList>& rows, QChar separator = QLatin1Char(','),
                 bool byteOrderMark = false);

} // namespace tervox::csv
