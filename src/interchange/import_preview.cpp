/*
 * A general import preview: a report list filled row by row, a summary line with Import and
 * Cancel, and a row of year boxes that stays hidden until asked for. A caller empties the list
 * with clearRows, adds each row with addRow and calls setSummary last, because setSummary fits the
 * columns to the rows already present and decides whether Import is enabled. showYears sets the
 * boxes without emitting anything and shows them. After that, each change the user makes to either
 * box emits yearsChanged, and fromYear and toYear read the current values.
 */
#include "import_preview.h"

#include "ui/widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tervox::interchange {

ImportPreview::ImportPreview(const QString& title, const QStringList& columns, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportPreview"));
    setWindowTitle(title);
    lvw_preview = makeReportList(QStringLiteral("lvw_preview"), columns, this);
    // A long verdict or refused value is read whole: cells wrap, rows grow,
    // and each cell's tool tip holds its full text.
    lvw_preview->setWordWrap(true);
    // With uniform heights every row would take the first row's height, so a wrapped cell would be
    // cut off.
    lvw_preview->setUniformRowHeights(false);
    lvw_preview->setTextElideMode(Qt::ElideNone);
    lvw_preview->header()->setSectionResizeMode(QHeaderView::Interactive);
    lvw_preview->header()->setStretchLastSection(true);
    lbl_preview_summary = new QLabel(this);
    lbl_preview_summary->setObjectName(QStringLiteral("lbl_preview_summary"));
    lbl_preview_summary->setWordWrap(true);

    // The year row is hidden here and only showYears reveals it, so an import that never calls
    // showYears never shows the boxes.
    years_ = new QWidget(this);
    spn_from_year = new QSpinBox(years_);
    spn_from_year->setObjectName(QStringLiteral("spn_from_year"));
    spn_to_year = new QSpinBox(years_);
    spn_to_year->setObjectName(QStringLiteral("spn_to_year"));
    auto* yearRow = new QHBoxLayout(years_);
    yearRow->setContentsMargins(0, 0, 0, 0);
    yearRow->addWidget(new QLabel(QStringLiteral("Dates from the year"), years_));
    yearRow->addWidget(spn_from_year);
    yearRow->addWidget(new QLabel(QStringLiteral("to"), years_));
    yearRow->addWidget(spn_to_year);
    yearRow->addStretch();
    years_->hide();

    cmd_preview_import = new QPushButton(QStringLiteral("&Import"), this);
    cmd_preview_import->setObjectName(QStringLiteral("cmd_preview_import"));
    cmd_preview_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmd_preview_cancel->setObjectName(QStringLiteral("cmd_preview_cancel"));
    // Cancel stays the default button until setSummary reports that the file can be imported, so
    // pressing Enter before then does not import.
    cmd_preview_cancel->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_preview_import);
    buttons->addWidget(cmd_preview_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(years_);
    layout->addWidget(lvw_preview, 1);
    layout->addWidget(lbl_preview_summary);
    layout->addLayout(buttons);
    resize(760, 480);

    connect(cmd_preview_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmd_preview_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Either box feeds the single yearsChanged signal; showYears blocks both boxes while it sets
    // them, so only the user's own changes reach it.
    for (QSpinBox* box : {spn_from_year, spn_to_year})
        connect(box, &QSpinBox::valueChanged, this, &ImportPreview::yearsChanged);
}

void ImportPreview::clearRows()
{
    lvw_preview->clear();
}

void ImportPreview::addRow(const QStringList& cells, bool refused)
{
    // The item is created as a top-level row of the list, which owns it; clearRows deletes it.
    auto* item = new QTreeWidgetItem(lvw_preview, cells);
    for (int c = 0; c < cells.size(); ++c)
        item->setToolTip(c, cells.at(c));
    // Only the cells that were given are coloured, so a row shorter than the column count leaves
    // its remaining columns uncoloured.
    if (refused)
        for (int c = 0; c < cells.size(); ++c)
            item->setForeground(c, QColor(Qt::darkRed));
}

void ImportPreview::fitColumns()
{
    // Each column as wide as its texts, but none so wide that it pushes the
    // last one (the verdict or the note, which wraps) out of sight.
    const int widest = std::max(120, width() / 4);
    // The loop stops one column short, leaving the last column to the header's stretch.
    for (int c = 0; c + 1 < lvw_preview->columnCount(); ++c) {
        lvw_preview->resizeColumnToContents(c);
        if (lvw_preview->columnWidth(c) > widest) lvw_preview->setColumnWidth(c, widest);
    }
}

void ImportPreview::setSummary(const QString& text, bool canImport)
{
    fitColumns(); // every row is in by the time the summary is set
    lbl_preview_summary->setText(text);
    cmd_preview_import->setEnabled(canImport);
    // Import and Cancel swap the default role, so Enter triggers Import only when it is enabled.
    cmd_preview_import->setDefault(canImport);
    cmd_preview_cancel->setDefault(!canImport);
}

void ImportPreview::showYears(int from, int to, int lowest, int highest)
{
    // A new range clamps the current value, which could emit valueChanged; the blocker keeps that
    // quiet.
    for (QSpinBox* box : {spn_from_year, spn_to_year}) {
        const QSignalBlocker quiet(box);
        box->setRange(lowest, highest);
    }
    {
        // Both boxes stay blocked through both setValue calls, so showYears emits no yearsChanged.
        // A value outside the range is clamped to it.
        const QSignalBlocker quietFrom(spn_from_year);
        const QSignalBlocker quietTo(spn_to_year);
        spn_from_year->setValue(from);
        spn_to_year->setValue(to);
    }
    years_->show();
}

int ImportPreview::fromYear() const
{
    return spn_from_year->value();
}

int ImportPreview::toYear() const
{
    return spn_to_year->value();
}

} // namespace tervox::interchange
