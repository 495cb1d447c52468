/*
 * Reads a CSV table of past projects into history rows and stores them, all or nothing.
 * parseHistory takes the first row as the header, resolves its columns by lower-case name, then
 * reads each data row through RowReader, collecting every reason a row is wrong rather than
 * stopping at the first. Rows that fail, have the wrong number of fields or repeat a name already
 * seen become bad lines; a single bad line means nothing is stored. importHistoryFile reads the
 * hours of a person day first, because rows given in hours are converted with it, then parses the
 * file and hands the good rows to storeHistory, telling store failures apart from file problems.
 */
#include "history_import.h"

#include "common/numbers.h"
#include "estimation/ucp.h"

#include <QHash>
#include <QRegularExpression>

namespace tervox::evidence {

namespace {

// Header names, matched without regard to case.
const QString kName = QStringLiteral("name");
const QString kAucp = QStringLiteral("aucp");
const QStringList kParts = {QStringLiteral("uaw"), QStringLiteral("uucw"), QStringLiteral("tcf"),
                            QStringLiteral("ecf")};
const QString kDays = QStringLiteral("actual_days");
const QString kHours = QStringLiteral("actual_hours");
const QString kType = QStringLiteral("type");
const QString kCompleted = QStringLiteral("completed");

// A decimal number: optional sign, digits with at most one decimal mark and
// at least one digit; the mark is "," as well only in files separated by ";".
std::optional<double> numberOf(const QString& text, QChar separator)
{
    QString t = text.trimmed();
    int digits = 0, marks = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Only ASCII digits count, so digits of other scripts are refused.
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == u'.' || (c == u',' && separator == u';')) {
            ++marks;
            t[i] = u'.';
        } else if (!(i == 0 && (c == u'+' || c == u'-')))
            return std::nullopt;
    }
    // For example "1.2.3" has two marks and is refused.
    if (digits == 0 || marks > 1) return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

struct Columns {
    // count is the header's field count, blank names included, and every data row must have
    // exactly that many fields.
    QHash<QString, int> index; // lower-case header name -> field index
    int count = 0;
    bool has(const QString& name) const { return index.contains(name); }
};

// Why the header cannot be used, or empty.
QString headerProblem(const csv::Row& header, Columns* columns)
{
    columns->count = static_cast<int>(header.fields.size());
    for (int i = 0; i < columns->count; ++i) {
        const QString name = header.fields.at(i).trimmed().toLower();
        // A column with a blank header is skipped, but its position still counts in count.
        if (name.isEmpty()) continue;
        // Names are compared after lower-casing, so "Name" and "name" are the same column twice.
        if (columns->index.contains(name))
            return QStringLiteral("The column %1 appears twice in the header.").arg(name);
        columns->index.insert(name, i);
    }
    QStringList missing;
    if (!columns->has(kName)) missing << QStringLiteral("name");
    // An aucp column makes the four parts unnecessary; without it all four are needed, and the
    // message names those that are missing.
    if (!columns->has(kAucp)) {
        QStringList parts;
        for (const QString& p : kParts)
            if (!columns->has(p)) parts << p;
        if (!parts.isEmpty())
            missing << QStringLiteral("aucp (or all of uaw, uucw, tcf and ecf; %1 missing)")
                           .arg(parts.join(QStringLiteral(", ")));
    }
    if (!columns->has(kDays) && !columns->has(kHours))
        missing << QStringLiteral("actual_days or actual_hours");
    if (missing.isEmpty()) return {};
    // With name and the effort missing this reads "The header lacks the columns name; actual_days
    // or actual_hours."
    return QStringLiteral("The header lacks the column%1 %2.")
        .arg(missing.size() > 1 ? QStringLiteral("s") : QString(),
             missing.join(QStringLiteral("; ")));
}

// The fields of one data row; `reasons` collects what is wrong with them.
struct RowReader {
    const csv::Row& row;
    const Columns& c;
    QChar separator;
    QStringList* reasons;

    QString field(const QString& name) const
    {
        // A column the header lacks reads as empty text.
        return c.has(name) ? row.fields.at(c.index.value(name)).trimmed() : QString();
    }
    // The number in a column; `positive` refuses 0 as well as negatives.
    std::optional<double> number(const QString& name, bool positive) const
    {
        const QString text = field(name);
        if (text.isEmpty()) {
            *reasons << QStringLiteral("%1 is empty").arg(name);
            return std::nullopt;
        }
        const std::optional<double> v = numberOf(text, separator);
        if (!v) {
            *reasons << QStringLiteral("%1 is not a number: \"%2\"").arg(name, text);
            return std::nullopt;
        }
        // With `positive` 0 is refused as well; without it only negatives are.
        if (positive ? *v <= 0 : *v < 0) {
            *reasons << QStringLiteral("%1 must be %2 0: %3")
                            .arg(name,
                                 positive ? QStringLiteral("above") : QStringLiteral("at least"),
                                 text);
            return std::nullopt;
        }
        return v;
    }
};

// The adjusted use case points: given, or from their four parts.
double aucpOf(const RowReader& r)
{
    double aucp = 0;
    // When the header has aucp the four parts are ignored even if present.
    if (r.c.has(kAucp)) {
        if (auto v = r.number(kAucp, true)) aucp = *v;
    } else {
        // All four parts are read before any is checked, so each bad part adds its own reason; the
        // actor and use case weights may be 0, the two factors must be above 0.
        const auto uaw = r.number(kParts[0], false), uucw = r.number(kParts[1], false),
                   tcf = r.number(kParts[2], true), ecf = r.number(kParts[3], true);
        if (uaw && uucw && tcf && ecf) {
            // (UAW + UUCW) x TCF x ECF, rounded as the estimation sheet rounds AUCP.
            aucp = valueOf(ucp::adjustedPoints(textOf(*uaw + *uucw), textOf(*tcf), textOf(*ecf)));
            if (aucp <= 0) *r.reasons << QStringLiteral("the adjusted use case points come to 0");
        }
    }
    if (aucp > kMaxAucp)
        *r.reasons << QStringLiteral("the adjusted use case points pass %1").arg(textOf(kMaxAucp));
    // 0 is returned when the points could not be read, and the row then carries a reason.
    return aucp;
}

// The actual effort in person days: given, or from hours.
double daysOf(const RowReader& r, double hoursPerDay)
{
    double days = 0;
    // actual_days wins over actual_hours when the header has both.
    if (r.c.has(kDays)) {
        if (auto v = r.number(kDays, true)) days = *v;
    } else if (auto v = r.number(kHours, true)) {
        // For example 40 hours at 8 hours a person day give 5 person days; the limit below is
        // checked after this conversion.
        days = *v / hoursPerDay;
    }
    if (days > kMaxDays)
        *r.reasons
            << QStringLiteral("the actual effort passes %1 person days").arg(textOf(kMaxDays));
    return days;
}

// The completion date, when given: exactly YYYY-MM-DD (the ISO reading is
// quick, the pattern keeps it strict) within the accepted years.
QDate completedOf(const RowReader& r)
{
    const QString completed = r.field(kCompleted);
    if (completed.isEmpty()) return {};
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    QDate date;
    // A text of the right shape can still be no date, such as a thirteenth month; fromString then
    // gives an invalid date and the reason is added.
    if (shape.match(completed).hasMatch()) date = QDate::fromString(completed, Qt::ISODate);
    if (!date.isValid() || date < kEarliestCompletion || date > kLatestCompletion)
        *r.reasons << QStringLiteral("completed is not a date from %1 to %2 (YYYY-MM-DD): \"%3\"")
                          .arg(kEarliestCompletion.toString(Qt::ISODate),
                               kLatestCompletion.toString(Qt::ISODate), completed);
    // The returned date may be invalid, but the row then carries a reason and is not stored.
    return date;
}

// Reads one data row; `reasons` collects what is wrong with it.
HistoryRow rowOf(const csv::Row& row, const Columns& c, QChar separator, double hoursPerDay,
                 QStringList* reasons)
{
    // Every field is checked even after a failure, so one bad line lists all its problems.
    const RowReader r{row, c, separator, reasons};
    HistoryRow h;
    h.name = r.field(kName);
    if (h.name.isEmpty())
        *reasons << QStringLiteral("name is empty");
    else if (h.name.size() > kMaxNameLength)
        *reasons << QStringLiteral("name is longer than %1 characters").arg(kMaxNameLength);
    h.aucp = aucpOf(r);
    h.days = daysOf(r, hoursPerDay);
    h.type = r.field(kType);
    if (h.type.size() > kMaxTypeLength)
        *reasons << QStringLiteral("type is longer than %1 characters").arg(kMaxTypeLength);
    h.completed = completedOf(r);
    return h;
}

// A row whose fields are all blank, such as a trailing empty line or a line of separators only, is
// skipped without being counted as bad.
bool blank(const csv::Row& row)
{
    for (const QString& f : row.fields)
        if (!f.trimmed().isEmpty()) return false;
    return true;
}

} // namespace

QString ParsedHistory::message() const
{
    // A file-wide error takes precedence; with no error and no bad lines the message is empty.
    if (!error.isEmpty()) return error;
    if (badLines.isEmpty()) return {};
    // For two bad lines this begins "Nothing was imported: 2 lines are bad." followed by one line
    // per bad line with its reasons.
    QStringList lines{
        QStringLiteral("Nothing was imported: %1 %2 bad.")
            .arg(badLines.size())
            .arg(badLines.size() == 1 ? QStringLiteral("line is") : QStringLiteral("lines are"))};
    for (const BadLine& b : badLines)
        lines << QStringLiteral("line %1: %2").arg(b.line).arg(b.reason);
    return lines.join(u'\n');
}

ParsedHistory parseHistory(const csv::Table& table, double hoursPerDay)
{
    ParsedHistory parsed;
    if (!table.ok()) {
        parsed.error = table.error;
        return parsed;
    }
    if (table.rows.isEmpty()) {
        parsed.error = QStringLiteral("The file is empty.");
        return parsed;
    }
    Columns columns;
    parsed.error = headerProblem(table.rows.first(), &columns);
    if (!parsed.error.isEmpty()) return parsed;
    // The first line of each name, by its key: a file names a project once.
    struct FirstOfName {
        int line;
        QString name;
    };
    QHash<QString, FirstOfName> names;
    for (qsizetype i = 1; i < table.rows.size(); ++i) {
        const csv::Row& row = table.rows.at(i);
        if (blank(row)) continue;
        // A row with the wrong number of fields is not read any further, since its fields cannot
        // be matched to the header's columns.
        if (row.fields.size() != columns.count) {
            parsed.badLines << BadLine{row.line, QStringLiteral("%1 fields where the header has %2")
                                                     .arg(row.fields.size())
                                                     .arg(columns.count)};
            continue;
        }
        QStringList reasons;
        const HistoryRow h = rowOf(row, columns, table.separator, hoursPerDay, &reasons);
        // Names are tracked by their key, so " Alpha" and "alpha" clash; the first line keeps the
        // name and each later one becomes a bad line, which stops the whole import.
        if (!h.name.isEmpty()) {
            const auto first = names.constFind(historyKey(h.name));
            if (first == names.cend())
                names.insert(historyKey(h.name), {row.line, h.name});
            else
                reasons << QStringLiteral("name \"%1\" repeats line %2 (\"%3\"), letter case "
                                          "ignored")
                               .arg(h.name)
                               .arg(first->line)
                               .arg(first->name);
        }
        if (reasons.isEmpty())
            parsed.rows << h;
        else
            parsed.badLines << BadLine{row.line, reasons.join(QStringLiteral("; "))};
    }
    // A header followed only by blank rows has neither rows nor bad lines.
    if (parsed.rows.isEmpty() && parsed.badLines.isEmpty())
        parsed.error = QStringLiteral("The file has a header but no projects.");
    return parsed;
}

ImportOutcome importHistoryFile(const QSqlDatabase& db, const QString& path)
{
    ImportOutcome outcome;
    const Result<double> hours = hoursPerDay(db);
    // databaseFailed marks failures of the store, unlike problems of the file, which leave it
    // false.
    if (!hours) {
        outcome.message = hours.error();
        outcome.databaseFailed = true;
        return outcome;
    }
    const ParsedHistory parsed = parseHistory(csv::readFile(path), *hours);
    if (!parsed.ok()) {
        outcome.message = parsed.message();
        return outcome;
    }
    const Result<HistoryStored> stored = storeHistory(db, parsed.rows);
    if (!stored) {
        outcome.message = stored.error();
        outcome.databaseFailed = true;
        return outcome;
    }
    outcome.imported = stored->stored;
    outcome.replaced = stored->replaced;
    outcome.ok = true;
    // For 3 rows replacing 1 the message is "Imported 3 history rows, replacing 1 stored before."
    outcome.message =
        QStringLiteral("Imported %1 history %2")
            .arg(outcome.imported)
            .arg(outcome.imported == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
    outcome.message += outcome.replaced > 0
                           ? QStringLiteral(", replacing %1 stored before.").arg(outcome.replaced)
                           : QStringLiteral(".");
    return outcome;
}

} // namespace tervox::evidence
