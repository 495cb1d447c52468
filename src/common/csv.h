#pragma once
// Comma-separated text as spreadsheets write it (RFC 4180): a header row and
// data rows, fields optionally in double quotes with a quote inside doubled,
// line breaks allowed inside quotes. Reading is strict so that a damaged or
// foreign file is refused with a line number instead of being half read.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace tervox::csv {

// Bounds on what is read at all; beyond them the whole text is refused.
struct Limits {
    qint64 maxBytes = 10 * 1024 * 1024;
    int maxRows = 100000;
    int maxFields = 100;
};

struct Row {
    int line = 0; // line of the file on which the row starts, from 1
    QStringList fields;
};

struct Table {
    QChar separator = QLatin1Char(',');
    QList<Row> rows; // blank lines are left out
    QString error;   // one sentence for the user; empty when the text was read whole
    int errorLine = 0;
    bool ok() const { return error.isEmpty(); }
};

// Reads UTF-8 text, with or without a byte order mark. The separator is the
// one of `,` `;` and tab that the first line holds most often (outside
// quotes); a first line with none of them is one column, read with `,`.
Table parse(const QByteArray& bytes, const Limits& limits = {});

// The same for a file; a file over the size limit is refused before it is read.
Table readFile(const QString& path, const Limits& limits = {});

// `,` `;` or tab, as parse() chooses it from the first line of a text.
QChar detectSeparator(QStringView text);

// One field for a row separated by `separator`: in double quotes, with its
// quotes doubled, when it holds the separator, a quote or a line break.
QString quoteField(const QString& field, QChar separator);

// Rows as UTF-8 text, each row ended by CR LF; with `byteOrderMark` the text
// starts with one, which spreadsheet programs take as the sign of UTF-8.
QByteArray write(const QList<QStringList>& rows, QChar separator = QLatin1Char(','),
                 bool byteOrderMark = false);

} // namespace tervox::csv
