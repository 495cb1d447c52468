#include "schedule_export.h"

#include "common/numbers.h"
#include "common/safe_write.h"
#include "xlsx_sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace tervox {

namespace {

// Characters no file name may hold on any system the file may travel to.
bool refusedInFileName(QChar c)
{
    return c.unicode() < 32 || c.unicode() == 127 || QStringView(u"/\\:*?\"<>|").contains(c);
}

QVariant textOrEmpty(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A predecessor that is a row number goes in as a number.
QVariant predecessorCell(const QString& text)
{
    bool whole = false;
    const int number = text.toInt(&whole);
    return whole ? QVariant(double(number)) : textOrEmpty(text);
}

QList<SheetRow> sheetRows(const QList<DetailRow>& rows)
{
    QList<SheetRow> sheet;
    for (const DetailRow& r : rows)
        sheet.append({r.activity, static_cast<double>(r.duration), shortDateText(r.start),
                      shortDateText(r.end), predecessorCell(r.predecessor),
                      textOrEmpty(r.resources)});
    return sheet;
}

} // namespace

QString scheduleTemplatePath(const QString& dataDir)
{
    const QString user = QDir(dataDir).filePath(kUserTemplateName);
    return !dataDir.isEmpty() && QFileInfo(user).isFile() ? user : kDefaultScheduleTemplate;
}

QString sanitisedFileName(const QString& name)
{
    // Each refused character, and "%" itself, becomes "%" and its code in two
    // hex digits (all of them are ASCII), so that two different names never
    // give the same file. Dots and blanks at either end are written so too: a
    // leading dot hides a file, and blanks at the ends are lost on the way.
    qsizetype first = 0;
    while (first < name.size() && (name.at(first) == u'.' || name.at(first) == u' '))
        ++first;
    qsizetype last = name.size();
    while (last > first && (name.at(last - 1) == u'.' || name.at(last - 1) == u' '))
        --last;
    QString safe;
    safe.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool atAnEnd = i < first || i >= last;
        if (atAnEnd || refusedInFileName(c) || c == u'%')
            safe += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            safe += c;
    }
    return safe;
}

ExportResult export_schedule(const QString& folder, const QString& projectName,
                             const QList<DetailRow>& rows, const QString& templatePath,
                             const QString& databasePath)
{
    ExportResult result;
    // The folder is used as given: a name of blanks or a line break is a name.
    const QString& dir = folder;
    const QStorageInfo volume(dir);
    if (volume.isValid() && !volume.isReady()) {
        result.driveUnavailable = true;
        result.error = QStringLiteral("The drive of %1 is not available.").arg(dir);
        return result;
    }
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        result.error = QStringLiteral("The folder %1 does not exist.").arg(dir);
        return result;
    }
    if (projectName.isEmpty()) {
        result.error = QStringLiteral("A project without a name has no file name to export to.");
        return result;
    }
    const QString target =
        QDir(dir).filePath(sanitisedFileName(projectName) + QStringLiteral(".xlsx"));

    QFile templateFile(templatePath);
    if (!templateFile.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("The spreadsheet template %1 cannot be read: %2")
                           .arg(QDir::toNativeSeparators(templatePath), templateFile.errorString());
        return result;
    }
    QString why;
    const QByteArray workbook =
        appendRowsToFirstSheet(templateFile.readAll(), sheetRows(rows), &why);
    if (workbook.isEmpty()) {
        result.error = QStringLiteral("The spreadsheet template %1 cannot be used: %2.")
                           .arg(QDir::toNativeSeparators(templatePath), why);
        return result;
    }

    result.error = safeWrite(target, databasePath, [&workbook](QIODevice& out) {
        return out.write(workbook) == workbook.size() ? QString() : out.errorString();
    });
    if (!result.error.isEmpty()) return result;
    result.path = target;
    return result;
}

} // namespace tervox
