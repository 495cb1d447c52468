#include "text_table.h"

namespace tervox::cli {

void TextTable::add(const QStringList& row)
{
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (widths_.size() <= i) widths_.append(0);
        widths_[i] = std::min(std::max(widths_[i], row.at(i).size()), kMaxColumnWidth);
        cells_ += row.at(i);
        ends_.append(cells_.size());
    }
    rowEnds_.append(ends_.size());
}

void TextTable::print(QTextStream& out) const
{
    qsizetype cell = 0;
    qsizetype start = 0;
    QString line;
    for (const qsizetype rowEnd : rowEnds_) {
        line.clear();
        for (qsizetype column = 0; cell < rowEnd; ++cell, ++column) {
            const QStringView text = QStringView(cells_).mid(start, ends_.at(cell) - start);
            start = ends_.at(cell);
            const QString padding(std::max<qsizetype>(0, widths_.at(column) - text.size()), u' ');
            if (column > 0) line += QStringLiteral("  ");
            const bool right = rightAligned_.contains(int(column));
            if (right) line += padding;
            line += text;
            if (!right) line += padding;
        }
        while (line.endsWith(u' '))
            line.chop(1);
        out << line << '\n';
    }
}

QString TextTable::text() const
{
    QString text;
    QTextStream out(&text);
    print(out);
    out.flush();
    return text;
}

QString textTable(const QList<QStringList>& rows, const QList<int>& rightAligned)
{
    TextTable table(rightAligned);
    for (const QStringList& row : rows)
        table.add(row);
    return table.text();
}

} // namespace tervox::cli
