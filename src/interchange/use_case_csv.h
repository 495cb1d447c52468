#pragma once
// A project's use case list as CSV: read from a spreadsheet's file, every row
// checked as the estimation sheet checks a use case typed into it, and
// stored whole or not at all; and written back in the same form, so that an
// export imported into an empty project gives the same list and figures.

#include "common/csv.h"
#include "use_case_import.h"

#include <QByteArray>

namespace tervox::interchange {

// The header an export writes; an import matches columns by these names
// without regard to case ("name" for "use case" too).
inline const QStringList kUseCaseColumns = {
    QStringLiteral("module"),         QStringLiteral("use case"),
    QStringLiteral("complexity"),     QStringLiteral("simple actors"),
    QStringLiteral("average actors"), QStringLiteral("complex actors")};

// The rows of a CSV text with the checks that need no database: the
// columns, the shape of each row, the complexity and what the boxes hold.
UseCaseFile readUseCases(const csv::Table& table);
UseCaseFile readUseCaseFile(const QString& path);

// The project's use cases as CSV: the header above, then one row each in
// list order; UTF-8 with a byte order mark, commas, CR LF.
QByteArray writeUseCases(const QList<estimation::StoredUseCase>& rows);

} // namespace tervox::interchange
