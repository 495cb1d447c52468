/*
 * Turns a file or a byte buffer into a TextInput holding either text or an error message.
 * readTextFile checks existence, kind and size before opening, then hands at most maxBytes+1 bytes
 * to decodeText. decodeText refuses oversized, UTF-16, NUL-holding and malformed UTF-8 input and
 * drops a leading byte-order mark.
 */
#include "common/text_input.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace tervox {

namespace {

TextInput failed(const QString& message)
{
    TextInput t;
    t.error = message;
    return t;
}

QString sizeText(qint64 bytes)
{
    // Below 1048576 bytes the exact count is shown; from there megabytes with one decimal, e.g.
    // 1572864 bytes gives 1.5 MB.
    if (bytes < 1024 * 1024) return QStringLiteral("%1 bytes").arg(bytes);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

TextInput tooLarge(qint64 size, qint64 maxBytes)
{
    return failed(QStringLiteral("The file is %1, more than the %2 that can be read.")
                      .arg(sizeText(size), sizeText(maxBytes)));
}

} // namespace

QString lineMessage(int line, const QString& message)
{
    // Lines count from 1; zero or a negative line leaves the message without a prefix.
    return line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(message) : message;
}

TextInput decodeText(const QByteArray& bytes, qint64 maxBytes)
{
    if (bytes.size() > maxBytes) return tooLarge(bytes.size(), maxBytes);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return failed(QStringLiteral("The file is UTF-16 text; save it as UTF-8."));
    if (bytes.contains('\0'))
        return failed(QStringLiteral("The file holds binary data, not text."));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    TextInput in;
    in.text = decoder.decode(bytes);
    if (decoder.hasError()) return failed(QStringLiteral("The file is not UTF-8 text."));
    // The UTF-8 byte-order mark decodes to U+FEFF and is removed so it does not begin the text.
    if (in.text.startsWith(QChar(0xFEFF))) in.text.remove(0, 1);
    return in;
}

TextInput readTextFile(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists()) return failed(QStringLiteral("There is no file %1.").arg(path));
    if (!info.isFile()) return failed(QStringLiteral("%1 is not a file.").arg(path));
    if (info.size() > maxBytes) return tooLarge(info.size(), maxBytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    // Read one byte past the limit, so a file that grew meanwhile is still refused.
    return decodeText(file.read(maxBytes + 1), maxBytes);
}

} // namespace tervox
