/*
 * Converts between a zip archive held in memory and a list of its entries using libzip. readZip
 * opens the bytes read-only and copies out every entry's name and full contents; writeZip builds a
 * new archive into an in-memory buffer source, adds the entries in list order and reads the
 * finished bytes back. Each failing step returns an empty result with error filled from libzip's
 * message.
 */
#include "zip_archive.h"

#include <zip.h>

#include <memory>

namespace tervox {

namespace {

QString zipErrorText(zip_error_t* e)
{
    return QString::fromUtf8(zip_error_strerror(e));
}

struct ArchiveCloser {
    // zip_discard closes without writing anything, which is all a read-only archive needs.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct SourceFreer {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

} // namespace

QList<ZipEntry> readZip(const QByteArray& archive, QString* error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    // Passing 0 tells libzip not to free the data, so the archive reads the caller's bytes
    // directly and they must outlive it.
    zip_source_t* source = zip_source_buffer_create(
        archive.constData(), static_cast<zip_uint64_t>(archive.size()), 0, &ze);
    if (!source) {
        *error = zipErrorText(&ze);
        zip_error_fini(&ze);
        return {};
    }
    std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open_from_source(source, ZIP_RDONLY, &ze));
    if (!zip) {
        *error = QStringLiteral("not a zip archive (%1)").arg(zipErrorText(&ze));
        // When opening fails the source still belongs to the caller and is freed here; on success
        // the archive owns it.
        zip_source_free(source);
        zip_error_fini(&ze);
        return {};
    }
    zip_error_fini(&ze);

    QList<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            *error = QString::fromUtf8(zip_strerror(zip.get()));
            return {};
        }
        ZipEntry entry;
        entry.name = QString::fromUtf8(st.name);
        zip_file_t* file = zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0);
        if (!file) {
            *error = QString::fromUtf8(zip_strerror(zip.get()));
            return {};
        }
        // An empty entry skips the read; a read shorter than the stat's size is an error.
        entry.data.resize(static_cast<qsizetype>(st.size));
        const zip_int64_t got =
            entry.data.isEmpty() ? 0 : zip_fread(file, entry.data.data(), st.size);
        zip_fclose(file);
        if (got != static_cast<zip_int64_t>(st.size)) {
            *error = QStringLiteral("the entry %1 cannot be read").arg(entry.name);
            return {};
        }
        entries.append(std::move(entry));
    }
    return entries;
}

QByteArray writeZip(const QList<ZipEntry>& entries, QString* error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    std::unique_ptr<zip_source_t, SourceFreer> buffer(zip_source_buffer_create(nullptr, 0, 0, &ze));
    if (!buffer) {
        *error = zipErrorText(&ze);
        zip_error_fini(&ze);
        return {};
    }
    zip_t* zip = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &ze);
    if (!zip) {
        *error = zipErrorText(&ze);
        zip_error_fini(&ze);
        return {};
    }
    zip_error_fini(&ze);
    // Without this extra reference, closing the archive would free the buffer that holds the
    // result.
    zip_source_keep(buffer.get()); // still ours after the archive is closed

    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        if (name.endsWith('/')) {
            if (zip_dir_add(zip, name.constData(), ZIP_FL_ENC_UTF_8) < 0) {
                *error = QString::fromUtf8(zip_strerror(zip));
                zip_discard(zip);
                return {};
            }
            continue;
        }
        // The data stays alive in `entries` until the archive is closed.
        zip_source_t* data = zip_source_buffer(zip, entry.data.constData(),
                                               static_cast<zip_uint64_t>(entry.data.size()), 0);
        if (!data || zip_file_add(zip, name.constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
            *error = QString::fromUtf8(zip_strerror(zip));
            // A failed zip_file_add leaves the data source with the caller, so it is freed before
            // the archive is discarded.
            if (data) zip_source_free(data);
            zip_discard(zip);
            return {};
        }
    }
    if (zip_close(zip) != 0) {
        *error = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return {};
    }

    zip_source_t* out = buffer.get();
    zip_stat_t st;
    zip_stat_init(&st);
    // The finished buffer's size comes from its stat, then its bytes are read in one go.
    if (zip_source_stat(out, &st) != 0 || zip_source_open(out) != 0) {
        *error = QString::fromUtf8(zip_error_strerror(zip_source_error(out)));
        return {};
    }
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(st.size));
    const zip_int64_t got = zip_source_read(out, bytes.data(), st.size);
    zip_source_close(out);
    if (got != static_cast<zip_int64_t>(st.size)) {
        *error = QStringLiteral("the archive cannot be read back from memory");
        return {};
    }
    return bytes;
}

} // namespace tervox
