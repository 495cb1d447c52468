#include "common/csv.h"

#include "common/text_input.h"

namespace tervox::csv {

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kCr = QLatin1Char('\r');
const QChar kLf = QLatin1Char('\n');

Table failure(int line, const QString& message)
{
    Table t;
    t.errorLine = line;
    t.error = lineMessage(line, message);
    return t;
}

bool isLineBreak(QChar c)
{
    return c == kCr || c == kLf;
}

// Steps over one line break at i (CR LF, LF or CR alone).
qsizetype skipLineBreak(const QString& text, qsizetype i)
{
    if (text[i] == kCr && i + 1 < text.size() && text[i + 1] == kLf) return i + 2;
    return i + 1;
}

} // namespace

QChar detectSeparator(QStringView text)
{
    const QChar candidates[] = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')};
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    for (const QChar c : text) {
        if (c == kQuote) quoted = !quoted;
        if (quoted) continue;
        if (isLineBreak(c)) break;
        for (int k = 0; k < 3; ++k)
            if (c == candidates[k]) ++counts[k];
    }
    int best = 0;
    for (int k = 1; k < 3; ++k)
        if (counts[k] > counts[best]) best = k;
    return candidates[best];
}

namespace {

Table parseText(const TextInput& input, const Limits& limits)
{
    if (!input.ok()) {
        Table bad;
        bad.error = input.error;
        bad.errorLine = input.errorLine;
        return bad;
    }
    const QString& text = input.text;

    Table table;
    table.separator = detectSeparator(text);
    const QChar sep = table.separator;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    while (i < n) {
        if (isLineBreak(text[i])) { // a blank line is no row
            i = skipLineBreak(text, i);
            ++line;
            continue;
        }
        Row row;
        row.line = line;
        bool rowDone = false;
        while (!rowDone) {
            QString field;
            if (i < n && text[i] == kQuote) {
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= n)
                        return failure(opened, QStringLiteral("a quoted field starts here and its "
                                                              "closing quote is missing "
                                                              "(unbalanced quotes)."));
                    const QChar c = text[i];
                    if (c == kQuote) {
                        if (i + 1 < n && text[i + 1] == kQuote) {
                            field += kQuote;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == kLf || (c == kCr && !(i + 1 < n && text[i + 1] == kLf))) ++line;
                    field += c;
                    ++i;
                }
                if (i < n && text[i] != sep && !isLineBreak(text[i]))
                    return failure(line, QStringLiteral("text follows a closing quote; a quote "
                                                        "inside a quoted field must be doubled."));
            } else {
                const qsizetype start = i;
                while (i < n && text[i] != sep && !isLineBreak(text[i]))
                    ++i;
                field = text.mid(start, i - start);
                if (field.contains(kQuote))
                    return failure(line, QStringLiteral("a quote inside a field without quotes; "
                                                        "put the field in quotes and double the "
                                                        "quote."));
            }
            row.fields.append(field);
            if (row.fields.size() > limits.maxFields)
                return failure(
                    row.line,
                    QStringLiteral("more than %1 fields in one row.").arg(limits.maxFields));
            if (i < n && text[i] == sep) {
                ++i;
                continue;
            }
            rowDone = true;
            if (i < n) {
                i = skipLineBreak(text, i);
                ++line;
            }
        }
        table.rows.append(row);
        if (table.rows.size() > limits.maxRows)
            return failure(row.line,
                           QStringLiteral("more than %1 rows; at most %1 can be read at once.")
                               .arg(limits.maxRows));
    }
    return table;
}

} // namespace

Table parse(const QByteArray& bytes, const Limits& limits)
{
    return parseText(decodeText(bytes, limits.maxBytes), limits);
}

Table readFile(const QString& path, const Limits& limits)
{
    return parseText(readTextFile(path, limits.maxBytes), limits);
}

QString quoteField(const QString& field, QChar separator)
{
    const bool needsQuotes = field.contains(separator) || field.contains(kQuote) ||
                             field.contains(kCr) || field.contains(kLf);
    if (!needsQuotes) return field;
    QString quoted = field;
    quoted.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + quoted + kQuote;
}

QByteArray write(const QList<QStringList>& rows, QChar separator, bool byteOrderMark)
{
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype k = 0; k < row.size(); ++k) {
            if (k > 0) text += separator;
            text += quoteField(row[k], separator);
        }
        text += QStringLiteral("\r\n");
    }
    QByteArray out = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    return out + text.toUtf8();
}

} // namespace tervox::csv
