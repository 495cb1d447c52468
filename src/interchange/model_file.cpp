/*
 * Reads a use case model from raw bytes or from a path. Input over kMaxModelBytes is refused
 * before any parsing, and the reader is chosen from the content: XMI, PlantUML or use case text.
 * Each failure comes back as a UseCaseModel with only its error set. readModelFile checks the path
 * and the size, then passes the bytes to readModel.
 */
#include "model_file.h"

#include "common/text_input.h"
#include "plantuml_reader.h"
#include "use_case_text_reader.h"
#include "xmi_reader.h"

#include <QFile>
#include <QFileInfo>

namespace tervox::interchange {

namespace {

// Builds an otherwise empty model that carries only the message.
UseCaseModel failed(const QString& message)
{
    UseCaseModel m;
    m.error = message;
    return m;
}

} // namespace

UseCaseModel readModel(const QByteArray& bytes)
{
    UseCaseModel model;
    // The message is taken from decodeText, so its wording matches that of any oversized text
    // file.
    if (bytes.size() > kMaxModelBytes) {
        // The same words as for any text file over its limit.
        return failed(decodeText(bytes, kMaxModelBytes).error);
    }
    if (looksLikeXml(bytes)) {
        model = readXmi(bytes);
    } else {
        const TextInput text = decodeText(bytes, kMaxModelBytes);
        if (!text.ok()) return failed(text.error);
        QString content = text.text;
        // CR LF becomes LF before the format is detected, so both text readers see only one kind
        // of line end.
        content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        model = looksLikePlantUml(content) ? readPlantUml(content) : readUseCaseText(content);
    }
    // The empty check runs only after a successful read, so a reader's own error is kept as it is.
    if (model.ok() && model.useCases.isEmpty())
        model.error = QStringLiteral("The file holds no use cases.");
    return model;
}

UseCaseModel readModelFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return failed(QStringLiteral("There is no file %1.").arg(path));
    if (!info.isFile()) return failed(QStringLiteral("%1 is not a file.").arg(path));
    // The size is checked before the file is opened, so an oversized file is never read at all.
    if (info.size() > kMaxModelBytes) return failed(readTextFile(path, kMaxModelBytes).error);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    // One byte past the limit, so a file that grew meanwhile is still refused.
    return readModel(file.read(kMaxModelBytes + 1));
}

} // namespace tervox::interchange
