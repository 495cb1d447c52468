/*
 * Reads a use case CSV table into UseCaseFile rows, and writes stored use cases back in the same
 * column order. Reading first maps each header cell to a column. An unknown, doubled or missing
 * required column refuses the whole file. Each non-blank row then becomes a UseCaseRow whose
 * fileProblem records faults of shape and complexity. Rows with a problem stay in the list so
 * their verdicts can be shown, and importUseCases starts each verdict from fileProblem before its
 * own checks.
 */
#include "use_case_csv.h"

#include "common/numbers.h"
#include "common/text_input.h"

namespace tervox::interchange {

namespace {

using estimation::EntryTexts;

// The order matches kUseCaseColumns, so a column's index there is its enum value; ColumnCount
// sizes fieldOf.
enum Column { Module, Name, Complexity, Simple, Average, Complex, ColumnCount };

// The spellings a complexity cell is matched against without regard to case; the matched spelling,
// not the cell's, is kept in UseCaseRow::complexity.
const QStringList kComplexities = {QStringLiteral("Simple"), QStringLiteral("Average"),
                                   QStringLiteral("Complex")};

QString columnList()
{
    return QStringLiteral("module, use case (or name), complexity, simple actors, average actors "
                          "and complex actors");
}

// Gives the Column of a header cell, or -1 when unknown; inner blanks are collapsed and case
// ignored, so " Simple  Actors" gives Simple.
int columnOf(const QString& header)
{
    const QString h = header.simplified().toLower();
    if (h == QLatin1String("name")) return Name;
    return static_cast<int>(kUseCaseColumns.indexOf(h));
}

UseCaseFile failed(const QString& message)
{
    UseCaseFile f;
    f.error = message;
    return f;
}

} // namespace

UseCaseFile readUseCases(const csv::Table& table)
{
    if (!table.ok()) return failed(table.error);
    if (table.rows.isEmpty()) return failed(QStringLiteral("The file is empty."));
    const QStringList header = table.rows.first().fields;
    // columnAt maps each header field to its Column (-1 for a blank cell); fieldOf maps each
    // Column back to its field (-1 when absent), which is how a row's values are fetched.
    QList<int> columnAt(header.size(), -1);
    QList<int> fieldOf(ColumnCount, -1);
    for (int i = 0; i < header.size(); ++i) {
        if (header[i].trimmed().isEmpty()) continue; // checked per row: it must stay empty
        const int c = columnOf(header[i]);
        if (c < 0)
            return failed(
                lineMessage(1, QStringLiteral("unknown column \"%1\"; the columns are %2.")
                                   .arg(header[i].left(50), columnList())));
        // Both "name" and "use case" map to Name, so a header holding both is refused here as
        // well.
        if (fieldOf[c] >= 0)
            return failed(lineMessage(
                1, QStringLiteral("the column \"%1\" is given twice.").arg(kUseCaseColumns[c])));
        fieldOf[c] = i;
        columnAt[i] = c;
    }
    // Only module and name are required; a missing complexity column reads as empty and a missing
    // count column as "0".
    for (int required : {Module, Name})
        if (fieldOf[required] < 0)
            return failed(lineMessage(1, QStringLiteral("the header has no \"%1\" column; the "
                                                        "columns are %2.")
                                             .arg(kUseCaseColumns[required], columnList())));

    UseCaseFile file;
    for (qsizetype k = 1; k < table.rows.size(); ++k) {
        const csv::Row& r = table.rows[k];
        if (std::all_of(r.fields.cbegin(), r.fields.cend(),
                        [](const QString& f) { return f.trimmed().isEmpty(); }))
            continue; // a row a spreadsheet left empty
        UseCaseRow row;
        row.line = r.line;
        // QList::value gives an empty text past the row's end, so a short row reads its missing
        // cells as empty; the length mismatch is reported below.
        auto field = [&](int c) { return fieldOf[c] < 0 ? QString() : r.fields.value(fieldOf[c]); };
        auto count = [&](int c) {
            const QString text = field(c);
            return text.trimmed().isEmpty() ? QStringLiteral("0") : text;
        };
        row.entry = {field(Module), field(Name), count(Simple), count(Average), count(Complex)};
        const QString complexity = field(Complexity).trimmed();
        row.complexityRead = field(Complexity);
        for (const QString& known : kComplexities)
            if (complexity.compare(known, Qt::CaseInsensitive) == 0) row.complexity = known;
        // Only the first problem is kept: a wrong field count, then an unknown complexity, then a
        // value under a blank header; an empty complexity is no problem here.
        if (r.fields.size() != header.size())
            row.fileProblem = QStringLiteral("The row has %1 fields; the header has %2.")
                                  .arg(r.fields.size())
                                  .arg(header.size());
        else if (!complexity.isEmpty() && row.complexity.isEmpty())
            row.fileProblem =
                QStringLiteral("The complexity must be Simple, Average or Complex, not "
                               "\"%1\".")
                    .arg(complexity.left(50));
        for (int i = 0; i < header.size() && row.fileProblem.isEmpty(); ++i)
            if (columnAt[i] < 0 && !r.fields.value(i).trimmed().isEmpty())
                row.fileProblem = QStringLiteral("A value stands in a column without a name.");
        row.verdict = row.fileProblem;
        file.rows << row;
    }
    // Blank rows were skipped, so a header followed only by blank lines fails here too.
    if (file.rows.isEmpty())
        return failed(QStringLiteral("The file holds no use cases, only the header."));
    return file;
}

UseCaseFile readUseCaseFile(const QString& path)
{
    return readUseCases(csv::readFile(path));
}

QByteArray writeUseCases(const QList<estimation::StoredUseCase>& rows)
{
    QList<QStringList> out{kUseCaseColumns};
    for (const estimation::StoredUseCase& r : rows)
        out << QStringList{r.module,
                           r.description,
                           r.complexity,
                           textOf(r.actorsSimple),
                           textOf(r.actorsAverage),
                           textOf(r.actorsComplex)};
    return csv::write(out, QLatin1Char(','), true);
}

} // namespace tervox::interchange
