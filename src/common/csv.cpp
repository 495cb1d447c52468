#include "csv.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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

QString sizeText(qint64 bytes)
{
    if (bytes < 1024 * 1024) return QStringLiteral("%1 bytes").arg(bytes);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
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
            if (row.fields.size() == 1 && row.fields.first().isEmpty() && !quotedInRow_)
                continue; // a blank line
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
            if (at_ >= text_.size() || lineBreak()) return true;
            ++at_; // the separator
        }
    }

    bool readQuoted(QString* field)
    {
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
                if (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != u'\r' &&
                    text_[at_] != u'\n')
                    return fail(QStringLiteral("text after the closing quote of a field."), line_);
                return true;
            }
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
        if (c == kQuote) quoted = !quoted;
        if (quoted) continue;
        if (c == u'\r' || c == u'\n') break;
        for (int i = 0; i < 3; ++i)
            if (c == candidates[i]) ++counts[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best]) best = i;
    return candidates[best];
}

Table parse(const QByteArray& bytes, const Limits& limits)
{
    if (bytes.size() > limits.maxBytes)
        return failed(QStringLiteral("The file is %1, more than the %2 that can be read.")
                          .arg(sizeText(bytes.size()), sizeText(limits.maxBytes)));
    if (bytes.contains('\0'))
        return failed(QStringLiteral("The file holds binary data, not text."));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return failed(QStringLiteral("The file is not UTF-8 text."));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    if (text.trimmed().isEmpty()) return failed(QStringLiteral("The file is empty."));
    return Reader(text, detectSeparator(text), limits).read();
}

Table readFile(const QString& path, const Limits& limits)
{
    const QFileInfo info(path);
    if (!info.exists()) return failed(QStringLiteral("There is no file %1.").arg(path));
    if (!info.isFile()) return failed(QStringLiteral("%1 is not a file.").arg(path));
    if (info.size() > limits.maxBytes)
        return failed(QStringLiteral("The file is %1, more than the %2 that can be read.")
                          .arg(sizeText(info.size()), sizeText(limits.maxBytes)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    // Read one byte past the limit, so a file that grew meanwhile is still refused.
    return parse(file.read(limits.maxBytes + 1), limits);
}

} // namespace tervox::csv
