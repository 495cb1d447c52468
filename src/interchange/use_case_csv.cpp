#include "use_case_csv.h"

#include "common/numbers.h"
#include "common/text_input.h"
#include "estimation/usecase_store.h"
#include "verdicts.h"

#include <QHash>

namespace tervox::interchange {

namespace {

using estimation::EntryTexts;

enum Column { Module, Name, Complexity, Simple, Average, Complex, ColumnCount };

const QStringList kComplexities = {QStringLiteral("Simple"), QStringLiteral("Average"),
                                   QStringLiteral("Complex")};

QString columnList()
{
    return QStringLiteral("module, use case (or name), complexity, simple actors, average actors "
                          "and complex actors");
}

int columnOf(const QString& header)
{
    const QString h = header.simplified().toLower();
    if (h == QLatin1String("name")) return Name;
    return static_cast<int>(kUseCaseColumns.indexOf(h));
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    return false;
}

bool fitsCountBox(const QString& count)
{
    if (count.size() > kActorCountLength) return false;
    for (const QChar c : count)
        if (!c.isDigit() && c != u'.') return false;
    return true;
}

// What the sheet's boxes and typing filters keep out, and its own checks
// therefore never see: control characters, a name longer than its box, and
// actor counts other than up to three digits and points.
QString boxProblem(const EntryTexts& e)
{
    if (hasControlCharacter(e.module) || hasControlCharacter(e.name))
        return QStringLiteral("The module or use case name holds a control character (such as a "
                              "line break).");
    if (e.name.size() > kUseCaseNameLength)
        return QStringLiteral("The use case name is longer than %1 characters.")
            .arg(kUseCaseNameLength);
    for (const QString& count : {e.actorsSimple, e.actorsAverage, e.actorsComplex})
        if (!fitsCountBox(count))
            return QStringLiteral("Actor counts are whole numbers of at most %1 digits.")
                .arg(kActorCountLength);
    return {};
}

UseCaseFile failed(const QString& message)
{
    UseCaseFile f;
    f.error = message;
    return f;
}

// Empties the project's use case list, one row after the other.
Result<> removeAll(const QSqlDatabase& db, const QString& projectId)
{
    const Result<QList<estimation::StoredUseCase>> rows = estimation::useCases(db, projectId);
    if (!rows) return rows.failure();
    for (const estimation::StoredUseCase& r : *rows) {
        const Result<bool> removed = estimation::deleteUseCase(db, r);
        if (!removed) return removed.failure();
    }
    return {};
}

estimation::UseCaseFields fieldsOf(const UseCaseRow& row)
{
    return {row.entry.module.toUpper(),
            row.entry.name,
            row.complexity,
            valueOf(row.entry.actorsSimple),
            valueOf(row.entry.actorsAverage),
            valueOf(row.entry.actorsComplex)};
}

} // namespace

int UseCaseFile::refused() const
{
    return refusedIn(rows);
}

QString UseCaseFile::refusals(int max) const
{
    return refusalsIn(rows, max);
}

UseCaseFile readUseCases(const csv::Table& table)
{
    if (!table.ok()) return failed(table.error);
    if (table.rows.isEmpty()) return failed(QStringLiteral("The file is empty."));
    const QStringList header = table.rows.first().fields;
    QList<int> columnAt(header.size(), -1);
    QList<int> fieldOf(ColumnCount, -1);
    for (int i = 0; i < header.size(); ++i) {
        if (header[i].trimmed().isEmpty()) continue; // checked per row: it must stay empty
        const int c = columnOf(header[i]);
        if (c < 0)
            return failed(
                lineMessage(1, QStringLiteral("unknown column \"%1\"; the columns are %2.")
                                   .arg(header[i].left(50), columnList())));
        if (fieldOf[c] >= 0)
            return failed(lineMessage(
                1, QStringLiteral("the column \"%1\" is given twice.").arg(kUseCaseColumns[c])));
        fieldOf[c] = i;
        columnAt[i] = c;
    }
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
    if (file.rows.isEmpty())
        return failed(QStringLiteral("The file holds no use cases, only the header."));
    return file;
}

UseCaseFile readUseCaseFile(const QString& path)
{
    return readUseCases(csv::readFile(path));
}

Result<std::optional<estimation::Recount>>
importUseCases(const QSqlDatabase& db, const UseCaseTarget& target, bool store, UseCaseFile* file)
{
    const Result<estimation::ListWrite> written = estimation::writeAndRecount(
        db, target.projectId, target.factors, target.productivity, [&]() -> Result<QString> {
            // A preview, or a file with a refused row, writes nothing: the
            // refusal text only rolls the transaction back.
            const QString writeNothing = QStringLiteral("not stored");
            if (target.replace) {
                const Result<> emptied = removeAll(db, target.projectId);
                if (!emptied) return emptied.failure();
            }
            // The names stored and those accepted before each row, read once.
            Result<estimation::UseCaseNames> names =
                estimation::UseCaseNames::read(db, target.projectId);
            if (!names) return names.failure();
            for (UseCaseRow& row : file->rows) {
                row.verdict = row.fileProblem;
                if (!row.accepted()) continue;
                if (const auto problem = estimation::entryProblem(row.entry)) {
                    row.verdict = problem->message;
                    continue;
                }
                row.verdict = boxProblem(row.entry);
                if (!row.accepted()) continue;
                const Result<std::optional<estimation::EntryProblem>> problem =
                    estimation::checkEntry(db, target.projectId, row.entry, true, &*names);
                if (!problem) return problem.failure();
                if (*problem) {
                    row.verdict = (*problem)->message;
                    continue;
                }
                const Result<> added =
                    estimation::insertUseCase(db, target.projectId, fieldsOf(row));
                if (!added) return added.failure();
                names->add(row.entry.name);
            }
            if (!store || file->refused() > 0) return writeNothing;
            Result<> r =
                estimation::setUseCaseProductivity(db, target.projectId, target.productivity);
            if (r)
                r = estimation::setSummaryProduct(db, target.projectId,
                                                  valueOf(target.productivity));
            if (!r) return r.failure();
            return QString();
        });
    if (!written) return written.failure();
    if (!written->stored()) return std::optional<estimation::Recount>();
    return std::optional<estimation::Recount>(written->recount);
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
