#pragma once
// Appending rows to the first worksheet of an Office Open XML workbook while
// keeping every other part of it as it was: headings, styles, widths, other
// sheets. Only the first worksheet's XML is rewritten, token by token.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace tervox {

// One row's cells from column A on: a QString becomes an inline string, a
// double a number, a null QVariant leaves the cell empty.
using SheetRow = QList<QVariant>;

// The workbook with `rows` written after the last row that holds a value in
// columns A to F of its first worksheet. A row already there that holds no
// value (only formatting) gives its styles to the appended cells. Empty on
// failure, with `error` saying why.
QByteArray appendRowsToFirstSheet(const QByteArray& workbook, const QList<SheetRow>& rows,
                                  QString* error);

// Column letters of a 1-based column number and back ("A" = 1, "AA" = 27).
QString columnName(int column);
// Column and row of a cell reference like "B12"; 0 where a part is missing.
void splitCellReference(const QString& reference, int* column, int* row);

} // namespace tervox
