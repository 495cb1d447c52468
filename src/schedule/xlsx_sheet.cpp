/*
 * Appends rows to the first worksheet of an Office Open XML workbook held as bytes. The archive is
 * unpacked with readZip, the sheet is found by following the package relationships to the workbook
 * and from its first sheet entry to the sheet part, and only that part is replaced before writeZip
 * packs the entries again. The sheet's XML goes through two passes with namespace processing off:
 * survey finds the last row with a value in columns A to F, the elements' prefix and each row's
 * attributes and cell styles, and rewriteSheet copies every token while putting the new rows after
 * that last row and widening the dimension.
 */
#include "xlsx_sheet.h"

#include "zip_archive.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tervox {

namespace {

// Columns 1 to 6 are the value columns: only they decide the last used row, lend styles to new
// cells and are overwritten in reused rows.
constexpr int kLastValueColumn = 6; // F

// The name without its prefix: the worksheet may use a prefix for its own
// namespace, and the copy keeps whatever it uses.
QStringView localOf(QStringView qualified)
{
    // "x:row" gives "row" here and "x:" from prefixOf; a name without a colon is returned whole,
    // with an empty prefix.
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

QString prefixOf(QStringView qualified)
{
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? QString() : qualified.left(colon + 1).toString();
}

// Copies one token exactly, prefixes and namespace declarations included
// (namespace processing is off, so declarations are plain attributes).
void copyToken(const QXmlStreamReader& r, QXmlStreamWriter& w)
{
    // Start elements are written by their qualified names and raw attributes so the copy repeats
    // the source's prefixes, and a missing XML version becomes "1.0"; every other token goes
    // through writeCurrentToken.
    switch (r.tokenType()) {
    case QXmlStreamReader::StartDocument:
        w.writeStartDocument(r.documentVersion().isEmpty() ? QStringLiteral("1.0")
                                                           : r.documentVersion().toString(),
                             r.isStandaloneDocument());
        break;
    case QXmlStreamReader::StartElement:
        w.writeStartElement(r.qualifiedName().toString());
        for (const QXmlStreamAttribute& a : r.attributes())
            w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
        break;
    default:
        w.writeCurrentToken(r);
    }
}

// Copies the element the reader stands on, with everything inside it.
void copyElement(QXmlStreamReader& r, QXmlStreamWriter& w)
{
    // The reader must stand on a start element; depth counts nesting so the loop stops on the
    // matching end element, which is copied, leaving the reader there for the caller's next
    // readNext.
    int depth = 0;
    do {
        copyToken(r, w);
        if (r.isStartElement()) ++depth;
        if (r.isEndElement()) --depth;
        if (depth == 0) break;
        r.readNext();
    } while (!r.atEnd());
}

void skipElement(QXmlStreamReader& r)
{
    // The same walk as copyElement without writing: the reader ends on the element's matching end
    // element.
    int depth = 0;
    do {
        if (r.isStartElement()) ++depth;
        if (r.isEndElement()) --depth;
        if (depth == 0) break;
        r.readNext();
    } while (!r.atEnd());
}

// Compares the name as written, which with namespace processing off is the whole qualified name;
// an absent attribute gives an empty string.
QString attributeValue(const QXmlStreamAttributes& attributes, QStringView localName)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.qualifiedName() == localName) return a.value().toString();
    return {};
}

// A package part path from a relationship target relative to `baseDir`.
QString partPath(const QString& baseDir, const QString& target)
{
    // A leading slash means a path from the package root; otherwise the target is joined to the
    // base and cleaned, so base "xl" and target "worksheets/sheet1.xml" give
    // "xl/worksheets/sheet1.xml".
    if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(baseDir.isEmpty() ? target : baseDir + u'/' + target);
}

QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// Relationship targets by id (or by type when `byType`) of one .rels part.
QHash<QString, QString> relationships(const QByteArray& xml, bool byType)
{
    // Any element named Relationship counts, whatever its namespace, and a repeated key keeps the
    // last target read.
    QHash<QString, QString> map;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != QLatin1String("Relationship")) continue;
        const QXmlStreamAttributes a = r.attributes();
        const QString key = byType ? a.value(QLatin1String("Type")).toString()
                                   : a.value(QLatin1String("Id")).toString();
        map.insert(key, a.value(QLatin1String("Target")).toString());
    }
    return map;
}

const QByteArray* entryData(const QList<ZipEntry>& entries, const QString& name)
{
    for (const ZipEntry& e : entries)
        if (e.name == name) return &e.data;
    return nullptr;
}

// The path of the first worksheet: package relationships -> workbook ->
// its first <sheet> -> the workbook's relationship of that sheet.
QString firstSheetPath(const QList<ZipEntry>& entries, QString* error)
{
    const QByteArray* rootRels = entryData(entries, QStringLiteral("_rels/.rels"));
    if (!rootRels) {
        *error = QStringLiteral("it has no package relationships");
        return {};
    }
    QString workbook;
    const auto rootMap = relationships(*rootRels, true);
    // The relationship whose type ends in "/officeDocument" names the workbook; when none does,
    // workbook stays empty and the lookup below fails.
    for (auto it = rootMap.cbegin(); it != rootMap.cend(); ++it)
        if (it.key().endsWith(QLatin1String("/officeDocument")))
            workbook = partPath({}, it.value());
    const QByteArray* workbookXml = entryData(entries, workbook);
    if (!workbookXml) {
        *error = QStringLiteral("it has no workbook part");
        return {};
    }
    QString sheetId;
    QXmlStreamReader r(*workbookXml);
    // Reading stops at the first sheet element carrying a namespaced id attribute, the
    // relationship id; the plain sheetId attribute has no namespace and is passed over.
    while (!r.atEnd() && sheetId.isEmpty()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute& a : r.attributes())
                if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                    sheetId = a.value().toString();
    }
    const QString folder = folderOf(workbook);
    // For "xl/workbook.xml" the folder is "xl", the file name "workbook.xml" and the relationships
    // part "xl/_rels/workbook.xml.rels".
    const QString fileName = folder.isEmpty() ? workbook : workbook.mid(folder.size() + 1);
    const QString relsName = (folder.isEmpty() ? QString() : folder + u'/') +
                             QStringLiteral("_rels/") + fileName + QStringLiteral(".rels");
    const QByteArray* workbookRels = entryData(entries, relsName);
    const QString target =
        workbookRels ? relationships(*workbookRels, false).value(sheetId) : QString();
    if (sheetId.isEmpty() || target.isEmpty()) {
        *error = QStringLiteral("its workbook names no worksheet");
        return {};
    }
    return partPath(folder, target);
}

// A row already in the sheet, kept so an appended row of the same number can reuse its attributes
// and styles.
struct ExistingRow {
    QXmlStreamAttributes attributes;
    QHash<int, QString> styles; // column (A-F) -> style index
};

struct SheetSurvey {
    int lastUsedRow = 0;
    QHash<int, ExistingRow> rows;
    QString prefix; // of the worksheet's elements, "" or "x:"
};

// First pass: the last row with a value in columns A-F, and what the rows
// look like.
SheetSurvey survey(const QByteArray& xml, QString* error)
{
    SheetSurvey s;
    QXmlStreamReader r(xml);
    // With namespace processing off, prefixes and namespace declarations are reported as written,
    // which copyToken needs to reproduce them.
    r.setNamespaceProcessing(false);
    int row = 0;
    int column = 0;
    bool inValue = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView name = localOf(r.qualifiedName());
            if (name == QLatin1String("sheetData")) {
                s.prefix = prefixOf(r.qualifiedName());
            } else if (name == QLatin1String("row")) {
                const QString ref = attributeValue(r.attributes(), u"r");
                // A row without an r attribute follows the previous one; its attributes replace
                // any stored earlier under that number.
                row = ref.isEmpty() ? row + 1 : ref.toInt();
                column = 0;
                s.rows[row].attributes = r.attributes();
            } else if (name == QLatin1String("c")) {
                const QString ref = attributeValue(r.attributes(), u"r");
                int refRow = 0;
                int refColumn = 0;
                splitCellReference(ref, &refColumn, &refRow);
                // A cell without a reference is taken as the one right of the previous cell;
                // column restarts at 0 on each row.
                column = refColumn > 0 ? refColumn : column + 1;
                const QString style = attributeValue(r.attributes(), u"s");
                if (column <= kLastValueColumn && !style.isEmpty())
                    s.rows[row].styles.insert(column, style);
            } else if (name == QLatin1String("v") || name == QLatin1String("t") ||
                       name == QLatin1String("f")) {
                // Text inside v, t or f in columns A to F marks the row used; the flag drops at
                // the next end element, and whitespace-only text never counts.
                inValue = column <= kLastValueColumn;
            }
        } else if (r.isEndElement()) {
            inValue = false;
        } else if (r.isCharacters() && inValue && !r.isWhitespace()) {
            s.lastUsedRow = std::max(s.lastUsedRow, row);
        }
    }
    // A parse error is reported through error while the partial survey is still returned; the
    // caller checks the error.
    if (r.hasError()) *error = r.errorString();
    return s;
}

QString numberText(double value)
{
    // The C locale always writes a dot as decimal separator, and 15 significant digits print 0.1 +
    // 0.2 as "0.3".
    return QLocale::c().toString(value, 'g', 15);
}

void writeCell(QXmlStreamWriter& w, const QString& prefix, int column, int row,
               const QVariant& value, const QString& style)
{
    w.writeStartElement(prefix + u'c');
    w.writeAttribute(QStringLiteral("r"), columnName(column) + QString::number(row));
    if (!style.isEmpty()) w.writeAttribute(QStringLiteral("s"), style);
    if (value.isNull()) {
        w.writeEndElement();
        return;
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        w.writeStartElement(prefix + QStringLiteral("is"));
        w.writeStartElement(prefix + u't');
        if (text != text.trimmed())
            w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeCharacters(text);
        w.writeEndElement();
        w.writeEndElement();
    } else {
        w.writeTextElement(prefix + u'v', numberText(value.toDouble()));
    }
    w.writeEndElement();
}

} // namespace

// Bijective base 26: for 28, (28-1)%26 = 1 gives "B", then (28-1)/26 = 1 gives "A", so "AB"; 0 or
// less yields an empty string.
QString columnName(int column)
{
    QString name;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

// Leading letters in either case make the column ("AA" = 1*26+1 = 27) and the rest is read as the
// row, so "B12" gives 2 and 12 and a reference without digits gives row 0.
void splitCellReference(const QString& reference, int* column, int* row)
{
    int c = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference.at(i).isLetter(); ++i)
        c = c * 26 + (reference.at(i).toUpper().unicode() - u'A' + 1);
    *column = c;
    *row = reference.mid(i).toInt();
}

namespace {

// Second pass: the same tokens, with the appended rows put in place and the
// used range widened.
QByteArray rewriteSheet(const QByteArray& xml, const SheetSurvey& s, const QList<SheetRow>& rows,
                        QString* error)
{
    // Appended rows take the numbers right after the last used row; with no rows, last is below
    // first and nothing is appended.
    const int first = s.lastUsedRow + 1;
    const int last = s.lastUsedRow + static_cast<int>(rows.size());
    QByteArray out;
    QXmlStreamWriter w(&out);
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
    int next = first; // the next appended row still to write
    int row = 0;

    // Writes a row's start tag and cells but not its end tag, since the caller may still copy
    // cells right of F into it.
    auto writeRow = [&](int number, const ExistingRow* existing) {
        w.writeStartElement(s.prefix + QStringLiteral("row"));
        bool hasRef = false;
        if (existing) {
            for (const QXmlStreamAttribute& a : existing->attributes) {
                // spans is dropped because the row's cells are replaced and the old span may no
                // longer match them.
                if (a.qualifiedName() == QLatin1String("spans")) continue;
                hasRef = hasRef || a.qualifiedName() == QLatin1String("r");
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            }
        }
        if (!hasRef) w.writeAttribute(QStringLiteral("r"), QString::number(number));
        const SheetRow& cells = rows.at(number - first);
        // Each column up to F, or further when the row has more values, gets a cell only if it has
        // a value or an inherited style.
        for (int c = 1; c <= std::max<int>(int(cells.size()), kLastValueColumn); ++c) {
            const QVariant value = c <= cells.size() ? cells.at(c - 1) : QVariant();
            const QString style = existing ? existing->styles.value(c) : QString();
            if (value.isNull() && style.isEmpty()) continue;
            writeCell(w, s.prefix, c, number, value, style);
        }
    };
    auto writeAppendedUpTo = [&](int upTo) {
        for (; next <= std::min(upTo, last); ++next) {
            writeRow(next, nullptr);
            w.writeEndElement();
        }
    };

    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView name = localOf(r.qualifiedName());
            // The ref is widened to at least column F and the last appended row, keeping its
            // top-left corner, so "A1:D9" with last 12 becomes "A1:F12"; the element's end tag is
            // copied as the next token.
            if (name == QLatin1String("dimension")) {
                const QString ref = attributeValue(r.attributes(), u"ref");
                const QString topLeft = ref.section(u':', 0, 0);
                int maxColumn = 0;
                int maxRow = 0;
                splitCellReference(ref.section(u':', -1), &maxColumn, &maxRow);
                w.writeStartElement(r.qualifiedName().toString());
                for (const QXmlStreamAttribute& a : r.attributes()) {
                    if (a.qualifiedName() != QLatin1String("ref")) {
                        w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
                        continue;
                    }
                    w.writeAttribute(QStringLiteral("ref"),
                                     (topLeft.isEmpty() ? QStringLiteral("A1") : topLeft) + u':' +
                                         columnName(std::max(maxColumn, kLastValueColumn)) +
                                         QString::number(std::max(maxRow, last)));
                }
                continue;
            }
            if (name == QLatin1String("row")) {
                const QString ref = attributeValue(r.attributes(), u"r");
                row = ref.isEmpty() ? row + 1 : ref.toInt();
                // Rows outside the appended range are copied unchanged; before one past the range,
                // every pending appended row is written so rows stay in ascending order.
                if (row < first || row > last) {
                    if (row > last) writeAppendedUpTo(last);
                    copyElement(r, w);
                    continue;
                }
                // A sheet row in the range lies past the last used row, so it holds no value in A
                // to F and is merged: pending rows before it come first, then it is written with
                // the new values and its own styles.
                writeAppendedUpTo(row - 1);
                const auto existing = s.rows.constFind(row);
                writeRow(row, existing == s.rows.cend() ? nullptr : &existing.value());
                ++next;
                // Cells right of F stay; the value columns are ours now.
                int column = 0;
                // The row's children are read up to its end element; cells in A to F are dropped
                // since the new values replace them, others are copied.
                while (!r.atEnd()) {
                    r.readNext();
                    if (r.isEndElement()) break;
                    if (!r.isStartElement()) continue;
                    int refRow = 0;
                    int refColumn = 0;
                    splitCellReference(attributeValue(r.attributes(), u"r"), &refColumn, &refRow);
                    column = refColumn > 0 ? refColumn : column + 1;
                    if (column <= kLastValueColumn)
                        skipElement(r);
                    else
                        copyElement(r, w);
                }
                w.writeEndElement();
                continue;
            }
        } else if (r.isEndElement() && localOf(r.qualifiedName()) == QLatin1String("sheetData")) {
            // Appended rows that no existing row element reached are added just before sheetData
            // closes.
            writeAppendedUpTo(last);
        }
        copyToken(r, w);
    }
    if (r.hasError()) {
        *error = r.errorString();
        return {};
    }
    return out;
}

} // namespace

QByteArray appendRowsToFirstSheet(const QByteArray& workbook, const QList<SheetRow>& rows,
                                  QString* error)
{
    QList<ZipEntry> entries = readZip(workbook, error);
    if (entries.isEmpty()) {
        if (error->isEmpty()) *error = QStringLiteral("it is empty");
        return {};
    }
    const QString sheet = firstSheetPath(entries, error);
    if (sheet.isEmpty()) return {};
    for (ZipEntry& entry : entries) {
        if (entry.name != sheet) continue;
        const SheetSurvey s = survey(entry.data, error);
        // error must be empty on entry, since any text in it after the survey is taken as a parse
        // failure.
        if (!error->isEmpty()) return {};
        entry.data = rewriteSheet(entry.data, s, rows, error);
        if (entry.data.isEmpty()) return {};
        return writeZip(entries, error);
    }
    *error = QStringLiteral("its first worksheet %1 is missing").arg(sheet);
    return {};
}

} // namespace tervox
