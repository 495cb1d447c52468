/*
 * Shows a project's use cases in a seven-column report list inside a framed group. Four buttons
 * below the list are re-emitted as the page's request signals, and the sheet handles them.
 * showUseCases rebuilds the list from a temporary UseCaseTableModel. selectedRowNo reads back the
 * number in the first column of the selected or current line.
 */
#include "use_case_list_page.h"

#include "estimation/use_case_table_model.h"
#include "ui/widgets.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

UseCaseListPage::UseCaseListPage(QWidget* parent) : QWidget(parent)
{
    QGroupBox* frame =
        makeFrame(QStringLiteral("Fr_UseCase"), QStringLiteral("UseCase List"), this);
    list_ = makeReportList(QStringLiteral("Lvw_UseCase"), estimation::UseCaseTableModel(), frame);
    // One width for each of the model's seven columns, in its header order from S.No to
    // Actors(Complex).
    const int widths[] = {60, 220, 220, 100, 110, 110, 110};
    for (int c = 0; c < 7; ++c)
        list_->setColumnWidth(c, widths[c]);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(list_);
    // The list in and out as CSV, for spreadsheets and requirements tools.
    QPushButton* importButton =
        makeButton(QStringLiteral("cmd_import_uc"), QStringLiteral("&Import..."), frame);
    QPushButton* exportButton =
        makeButton(QStringLiteral("cmd_export_uc"), QStringLiteral("&Export..."), frame);
    // And from the models and documents a team keeps, and out as a diagram.
    QPushButton* importModelButton = makeButton(QStringLiteral("cmd_import_model"),
                                                QStringLiteral("Import from &Model..."), frame);
    QPushButton* exportDiagramButton = makeButton(QStringLiteral("cmd_export_diagram"),
                                                  QStringLiteral("Export &Diagram..."), frame);
    inner->addLayout(
        buttonRow({importButton, importModelButton, exportButton, exportDiagramButton}));
    // The clicks are only forwarded as signals. The page itself imports and exports nothing.
    connect(importButton, &QPushButton::clicked, this, &UseCaseListPage::importRequested);
    connect(exportButton, &QPushButton::clicked, this, &UseCaseListPage::exportRequested);
    connect(importModelButton, &QPushButton::clicked, this, &UseCaseListPage::importModelRequested);
    connect(exportDiagramButton, &QPushButton::clicked, this,
            &UseCaseListPage::exportDiagramRequested);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
}

void UseCaseListPage::showUseCases(const QList<estimation::StoredUseCase>& rows)
{
    // The model numbers the rows, so column 0 of the list holds the positions 1 to n.
    estimation::UseCaseTableModel model;
    model.setRows(rows);
    fillReportList(list_, model);
    // The first line is made current so that selectedRowNo has a line even before the user picks
    // one.
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

void UseCaseListPage::clear()
{
    list_->clear();
}

bool UseCaseListPage::isEmpty() const
{
    return list_->topLevelItemCount() == 0;
}

qint64 UseCaseListPage::selectedRowNo() const
{
    const QTreeWidgetItem* item = selectedLine(list_);
    // Without a selected line, the current one is used.
    if (!item) item = list_->currentItem();
    // The result is a list position, not a rowkey. toLongLong gives 0 for a missing or non-numeric
    // text.
    return item ? item->text(0).toLongLong() : 0;
}

QWidget* UseCaseListPage::listArea() const
{
    // The viewport is the widget that receives the mouse events over the list's rows.
    return list_->viewport();
}

} // namespace tervox
