#include "common/text_input.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace tervox {

namespace {

TextInput failure(int line, const QString& message)
{
    TextInput t;
    t.errorLine = line;
    t.error = lineMessage(line, message);
    return t;
}

QString megabytes(qint64 bytes)
{
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1);
}

TextInput tooLarge(qint64 size, qint64 maxBytes)
{
    return failure(0, QStringLiteral("The file is %1 MB; at most %2 MB can be read.")
                          .arg(megabytes(size), megabytes(maxBytes)));
}

int lineAt(const QByteArray& bytes, qsizetype offset)
{
    return 1 + static_cast<int>(std::count(bytes.cbegin(), bytes.cbegin() + offset, '\n'));
}

} // namespace

QString lineMessage(int line, const QString& message)
{
    return line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(message) : message;
}

TextInput decodeText(const QByteArray& raw, qint64 maxBytes)
{
    if (raw.size() > maxBytes) return tooLarge(raw.size(), maxBytes);
    QByteArray bytes = raw;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return failure(0, QStringLiteral("The file is UTF-16 text; save it in UTF-8."));
    if (const char* nul = static_cast<const char*>(std::memchr(bytes.constData(), 0, bytes.size())))
        return failure(lineAt(bytes, nul - bytes.constData()),
                       QStringLiteral("the file holds binary data (a NUL byte), not text."));
    TextInput in;
    QStringDecoder decoder(QStringDecoder::Utf8);
    in.text = decoder.decode(bytes);
    if (!decoder.hasError()) return in;
    // Only on failure: find the first line that does not decode.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringDecoder one(QStringDecoder::Utf8);
        const QString decoded = one.decode(lines[i]); // the decoding runs on conversion
        Q_UNUSED(decoded);
        if (one.hasError())
            return failure(static_cast<int>(i) + 1,
                           QStringLiteral("the text is not UTF-8; save the file in UTF-8."));
    }
    return failure(0, QStringLiteral("The text is not UTF-8; save the file in UTF-8."));
}

TextInput readTextFile(const QString& path, qint64 maxBytes)
{
    if (!QFileInfo(path).isFile())
        return failure(0, QStringLiteral("%1 is not a file that can be read.").arg(path));
    QFile file(path);
    if (file.size() > maxBytes) return tooLarge(file.size(), maxBytes);
    if (!file.open(QIODevice::ReadOnly))
        return failure(0, QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    // One byte over the limit, so a file that grows meanwhile is still refused.
    return decodeText(file.read(maxBytes + 1), maxBytes);
}

} // namespace tervox
