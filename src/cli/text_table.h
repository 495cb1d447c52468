#pragma once
// Aligned plain-text tables for the command line's output: columns two blanks
// apart, each as wide as its widest cell up to kMaxColumnWidth, figures on the
// right. Cells are kept in one text with their ends until the widths are
// known, so a table of 100,000 rows takes a few megabytes.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tervox::cli {

// Widest a column of plain output is padded to. A longer cell is shown whole
// and pushes the rest of its own line to the right, so one long name never
// widens every other line.
inline constexpr qsizetype kMaxColumnWidth = 40;

class TextTable {
public:
    // `rightAligned`: the columns (from 0) that hold figures.
    explicit TextTable(QList<int> rightAligned = {}) : rightAligned_(std::move(rightAligned)) {}

    void add(const QStringList& row);
    // Every row, each line without blanks at its end.
    void print(QTextStream& out) const;
    QString text() const;

private:
    QList<int> rightAligned_;
    QString cells_;
    QList<qsizetype> ends_;      // end of every cell in cells_
    QList<qsizetype> rowEnds_;   // end of every row in ends_
    QList<qsizetype> widths_;
};

// The rows as one aligned text (see TextTable).
QString textTable(const QList<QStringList>& rows, const QList<int>& rightAligned = {});

} // namespace tervox::cli
