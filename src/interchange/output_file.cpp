/*
 * Writes a byte buffer to an export path through safeWrite, and turns a short write into the
 * device's error text.
 */
#include "output_file.h"

#include "common/safe_write.h"

#include <QIODevice>

namespace tervox::interchange {

QString writeOutputFile(const QString& path, const QString& databasePath, const QByteArray& bytes)
{
    return safeWrite(path, databasePath, [&bytes](QIODevice& out) {
        return out.write(bytes) == bytes.size() ? QString() : out.errorString();
    });
}

} // namespace tervox::interchange
