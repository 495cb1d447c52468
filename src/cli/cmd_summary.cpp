// tervox-cli summary: rebuilds the estimation summary of all projects and
// prints it in the order its rows were written.

#include "cli_command.h"
#include "common/numbers.h"
#include "reports/estimation_summary.h"
#include "store/con_class.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tervox::cli {
namespace {

QJsonValue jsonText(const QVariant& v)
{
    return v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(v.toString());
}

QJsonValue jsonNumber(const QVariant& v)
{
    return v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(v.toDouble());
}

QString plainNumber(const QVariant& v)
{
    return v.isNull() ? QString() : textOf(v.toDouble());
}

// The aligned table, held as one text with the end of every cell until the
// column widths are known: 100,000 rows take a few megabytes this way.
class PlainTable {
public:
    static constexpr int kColumns = 5;

    PlainTable()
    {
        add({QStringLiteral("prjid"), QStringLiteral("prjname"), QStringLiteral("tech"),
             QStringLiteral("size"), QStringLiteral("pd")});
    }

    void add(const EstimateRow& r)
    {
        add({r.prjid.toString(), r.prjname.toString(), r.tech.toString(), plainNumber(r.size),
             plainNumber(r.pd)});
    }

    void print(QTextStream& out) const
    {
        QString line;
        qsizetype start = 0;
        for (qsizetype cell = 0; cell < ends_.size(); ++cell) {
            const int column = static_cast<int>(cell % kColumns);
            const QStringView text = QStringView(text_).mid(start, ends_.at(cell) - start);
            start = ends_.at(cell);
            const QString padding(widths_[column] - text.size(), u' ');
            // Figures line up on the right, texts on the left.
            if (column >= 3) line += padding;
            line += text;
            if (column < 3) line += padding;
            if (column + 1 < kColumns) {
                line += QStringLiteral("  ");
            } else {
                out << line << "\n";
                line.clear();
            }
        }
    }

private:
    void add(std::initializer_list<QString> cells)
    {
        int column = 0;
        for (const QString& cell : cells) {
            text_ += cell;
            ends_.append(text_.size());
            widths_[column] = std::max(widths_[column], cell.size());
            ++column;
        }
    }

    QString text_;
    QList<qsizetype> ends_;
    qsizetype widths_[kColumns] = {};
};

int runSummary(Context& ctx)
{
    requireNoMore(ctx.args);
    ensureDatabase(ctx);
    ConClass con(ctx.databasePath);
    QString error = con.conopen(nullptr);
    if (error.isEmpty()) error = estimationdata(con.cn());
    // The rows are taken one at a time, never all at once.
    PlainTable plain;
    QByteArray json;
    const auto add = [&](const EstimateRow& r) {
        if (!ctx.json) return plain.add(r);
        json += json.isEmpty() ? '[' : ',';
        json += QJsonDocument(QJsonObject{{QStringLiteral("prjid"), jsonText(r.prjid)},
                                          {QStringLiteral("prjname"), jsonText(r.prjname)},
                                          {QStringLiteral("tech"), jsonText(r.tech)},
                                          {QStringLiteral("size"), jsonNumber(r.size)},
                                          {QStringLiteral("pd"), jsonNumber(r.pd)}})
                    .toJson(QJsonDocument::Compact);
    };
    if (error.isEmpty()) forEachEstimationRow(con.cn(), add, &error);
    if (!error.isEmpty()) throw UsageError(error);

    if (ctx.json)
        ctx.out << (json.isEmpty() ? QByteArray("[") : json) << "]\n";
    else
        plain.print(ctx.out);
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND(QStringLiteral("summary"),
                   QStringLiteral("summary                   rebuild and print the estimation "
                                  "summary of all projects"),
                   runSummary);

} // namespace tervox::cli
