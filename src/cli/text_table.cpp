/*
 * Builds aligned text tables in two passes. add() appends each row's cells to one shared text,
 * records where every cell ends in ends_ and where every row ends in rowEnds_, and widens the
 * per-column widths. print() walks those offsets to cut the cells back out and pad them. Every row
 * must be added before printing, since a later row can still widen a column. text() and
 * textTable() wrap print() into one string.
 */
#include "text_table.h"

namespace tervox::cli {

void TextTable::add(const QStringList& row)
{
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (widths_.size() <= i) widths_.append(0);
        // A long cell counts only up to the cap: with a width of 12 so far and a 55-character
        // cell, the column becomes 40.
        widths_[i] = std::min(std::max(widths_[i], row.at(i).size()), kMaxColumnWidth);
        cells_ += row.at(i);
        ends_.append(cells_.size());
    }
    rowEnds_.append(ends_.size());
}

void TextTable::print(QTextStream& out) const
{
    // Lines are gathered into one text and handed on in pieces: a stream
    // takes a few large texts much faster than many small ones.
    constexpr qsizetype kPiece = 64 * 1024;
    QString text;
    text.reserve(kPiece + 1024);
    qsizetype cell = 0;
    qsizetype start = 0;
    for (const qsizetype rowEnd : rowEnds_) {
        const qsizetype lineStart = text.size();
        for (qsizetype column = 0; cell < rowEnd; ++cell, ++column) {
            const QStringView cellText = QStringView(cells_).mid(start, ends_.at(cell) - start);
            start = ends_.at(cell);
            // Clamped at 0, so a cell wider than its column is written whole and shifts the rest
            // of its own line to the right.
            const qsizetype padding = std::max<qsizetype>(0, widths_.at(column) - cellText.size());
            if (column > 0) text.append(u' ').append(u' ');
            const bool right = rightAligned_.contains(int(column));
            if (right) text.resize(text.size() + padding, u' ');
            text.append(cellText);
            if (!right) text.resize(text.size() + padding, u' ');
        }
        // Trailing blanks are trimmed back only as far as lineStart, so the padding of an empty
        // last cell never reaches into the previous line.
        qsizetype end = text.size();
        while (end > lineStart && text.at(end - 1) == u' ')
            --end;
        text.truncate(end);
        text.append(u'\n');
        if (text.size() >= kPiece) {
            out << text;
            text.resize(0); // keeps its room
        }
    }
    out << text;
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
