/*
 * parse() and readFile() decode the input, refuse blank text, take the separator from the first
 * line, and hand the text to Reader. Reader walks the text once with a cursor at_ and a line
 * counter line_, building rows until it hits a fault or a limit. Any failure replaces the whole
 * table with one error message. write() quotes each field through quoteField(), ends every row
 * with CR LF, and can prefix a byte order mark.
 */
#include "csv.h"

#include "text_input.h"

namespace tervox::csv {

namespace {

const QChar kQuote = u'"';

Table failed(const QString& message, int line = 0)
{
    Table t;
    t.error = line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(message) : message;
    t.errorLine = line;
    return t;
}

// Walks the text once, splitting it into rows of fields.
class Reader {
public:
    Reader(QStringView text, QChar separator, const Limits& limits)
        : text_(text), separator_(separator), limits_(limits)
    {
    }

    Table read()
    {
        Table table;
        table.separator = separator_;
        while (at_ < text_.size()) {
            Row row;
            row.line = line_;
            if (!readRow(&row.fields)) return failed(error_, errorLine_);
            // A blank line reads as one empty, unquoted field and is skipped, but a line holding
            // only "" is kept as a row because quotedInRow_ is set.
            if (row.fields.size() == 1 && row.fields.first().isEmpty() && !quotedInRow_)
                continue; // a blank line
            // The count is checked before appending, so exactly maxRows rows are accepted and the
            // next non-blank row fails.
            if (table.rows.size() >= limits_.maxRows)
                return failed(
                    QStringLiteral("The file has more than %1 rows.").arg(limits_.maxRows));
            table.rows << row;
        }
        return table;
    }

private:
    bool fail(const QString& message, int line)
    {
        error_ = message;
        errorLine_ = line;
        return false;
    }

    // Consumes a line break at the current position, if there is one.
    bool lineBreak()
    {
        if (at_ >= text_.size()) return false;
        // CR LF, a lone CR and a lone LF each count as one break and advance line_ once.
        if (text_[at_] == u'\r') {
            ++at_;
            if (at_ < text_.size() && text_[at_] == u'\n') ++at_;
        } else if (text_[at_] == u'\n') {
            ++at_;
        } else {
            return false;
        }
        ++line_;
        return true;
    }

    bool readRow(QStringList* fields)
    {
        quotedInRow_ = false;
        for (;;) {
            // Checked before each field, so a row of exactly maxFields fields passes.
            if (fields->size() >= limits_.maxFields)
                return fail(QStringLiteral("a row has more than %1 fields.").arg(limits_.maxFields),
                            line_);
            QString field;
            if (at_ < text_.size() && text_[at_] == kQuote) {
                if (!readQuoted(&field)) return false;
                quotedInRow_ = true;
            } else {
                while (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != u'\r' &&
                       text_[at_] != u'\n') {
                    if (text_[at_] == kQuote)
                        return fail(QStringLiteral("a quote inside a field that does not start "
                                                   "with one."),
                                    line_);
                    field += text_[at_++];
                }
            }
            *fields << field;
            // Otherwise the field loop stopped on the separator, which is skipped here. A trailing
            // separator, as in "a,b,", therefore yields a third, empty field.
            if (at_ >= text_.size() || lineBreak()) return true;
            ++at_; // the separator
        }
    }

    bool readQuoted(QString* field)
    {
        // An unclosed quote is reported at the line where the field began, not at the end of the
        // text.
        const int start = line_;
        ++at_; // opening quote
        for (;;) {
            if (at_ >= text_.size())
                return fail(QStringLiteral("a quoted field is not closed."), start);
            const QChar c = text_[at_];
            if (c == kQuote) {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == kQuote) {
                    *field += kQuote;
                    at_ += 2;
                    continue;
                }
                ++at_;
                // After a closing quote only a separator, a line break or the end may follow, so
                // "ab"c is refused.
                if (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != u'\r' &&
                    text_[at_] != u'\n')
                    return fail(QStringLiteral("text after the closing quote of a field."), line_);
                return true;
            }
            // Any form of line break inside quotes is stored as a single \n, and line_ still
            // advances so the line numbers of later rows stay right.
            if (c == u'\r' || c == u'\n') {
                lineBreak();
                *field += u'\n';
                continue;
            }
            *field += c;
            ++at_;
        }
    }

    QStringView text_;
    QChar separator_;
    Limits limits_;
    qsizetype at_ = 0;
    int line_ = 1;
    bool quotedInRow_ = false;
    QString error_;
    int errorLine_ = 0;
};

} // namespace

QChar detectSeparator(QStringView text)
{
    const QChar candidates[] = {u',', u';', u'\t'};
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    for (QChar c : text) {
        // Quotes toggle counting, so a separator or line break inside a quoted field is ignored;
        // only the first line outside quotes is counted.
        if (c == kQuote) quoted = !quoted;
        if (quoted) continue;
        if (c == u'\r' || c == u'\n') break;
        for (int i = 0; i < 3; ++i)
            if (c == candidates[i]) ++counts[i];
    }
    // Ties keep the earlier candidate: for "a;b,c" both counts are 1, so ',' is returned.
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best]) best = i;
    return candidates[best];
}

namespace {

Table parseText(const TextInput& input, const Limits& limits)
{
    if (!input.ok()) return failed(input.error);
    // Text holding only blanks or line breaks is refused here, before Reader sees it.
    if (input.text.trimmed().isEmpty()) return failed(QStringLiteral("The file is empty."));
    return Reader(input.text, detectSeparator(input.text), limits).read();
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
    // For example, say "hi" becomes "say ""hi""", with outer quotes added.
    const bool needsQuotes = field.contains(separator) || field.contains(kQuote) ||
                             field.contains(u'\r') || field.contains(u'\n');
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
    // These three bytes are the UTF-8 encoding of the byte order mark U+FEFF.
    QByteArray out = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    return out + text.toUtf8();
}

} // namespace tervox::csv
