#pragma once
// The detailed schedule as a spreadsheet: a copy of the template workbook
// named after the project, with the 54 rows appended to its first sheet.

#include "detail_rows.h"

#include <QString>

namespace tervox {

// The default template that ships inside the application.
inline const QString kDefaultScheduleTemplate = QStringLiteral(":/schedule/Export.xlsx");
inline const QString kUserTemplateName = QStringLiteral("Export.xlsx");

// The user's Export.xlsx in the data folder when there is one, else the
// default template.
QString scheduleTemplatePath(const QString& dataDir);

// A project name made safe as a file name: path separators, control
// characters, the characters file systems refuse, "%" and dots or blanks at
// either end are written as "%" and their hex code ("a/b" gives "a%2Fb",
// ".." gives "%2E%2E"), so the file always lands in the chosen folder and two
// different project names never share a file.
QString sanitisedFileName(const QString& name);

struct ExportResult {
    QString path;                  // the file written, on success
    QString error;                 // why it failed, else empty
    bool driveUnavailable = false; // the folder's volume is not ready
};

// Writes <folder>/<project name>.xlsx whole or not at all (a temporary file
// renamed over the target), so a failure leaves the previous file as it was;
// never over the database at `databasePath` or one of its own files.
// Columns A to F: activity, duration, start and end as short date texts,
// predecessor, resources.
ExportResult export_schedule(const QString& folder, const QString& projectName,
                             const QList<DetailRow>& rows, const QString& templatePath,
                             const QString& databasePath);

} // namespace tervox
