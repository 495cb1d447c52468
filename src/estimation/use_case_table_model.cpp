/*
 * Supplies each cell's text for the use case list. Column 0 is the row's position counted from 1,
 * columns 1 to 3 are the stored texts, and columns 4 to 6 are the actor counts formatted by
 * textOf.
 */
#include "use_case_table_model.h"

#include "common/numbers.h"

namespace tervox::estimation {

UseCaseTableModel::UseCaseTableModel(QObject* parent)
    : RowTableModel({QStringLiteral("S.No"), QStringLiteral("Module"),
                     QStringLiteral("Description"), QStringLiteral("Complexity"),
                     QStringLiteral("Actors(Simple)"), QStringLiteral("Actors(Average)"),
                     QStringLiteral("Actors(Complex)")},
                    parent)
{
}

QString UseCaseTableModel::text(const StoredUseCase& row, int index, int column) const
{
    switch (column) {
    case 0:
        // Position from the zero-based index, e.g. index 0 shows "1".
        return QString::number(index + 1);
    case 1:
        return row.module;
    case 2:
        return row.description;
    case 3:
        return row.complexity;
    case 4:
        return textOf(row.actorsSimple);
    case 5:
        return textOf(row.actorsAverage);
    case 6:
        return textOf(row.actorsComplex);
    }
    // Columns outside 0 to 6 are blank.
    return {};
}

} // namespace tervox::estimation
