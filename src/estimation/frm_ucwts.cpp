/*
 * Lists the factor descriptions and weights of both kinds and lets the user edit one factor at a
 * time: a double click copies a row into the two boxes and remembers its id, and saving writes
 * that id's description and weight back, clears the boxes and lists the factors again. Boxes left
 * blank at save take the listed values, and a weight of zero is refused. The list is read again
 * after a database replacement and when weights are stored elsewhere, leaving the boxes as typed.
 */
#include "frm_ucwts.h"

#include "common/numbers.h"
#include "estimation/factor_store.h"
#include "store/database_events.h"
#include "ui/default_button.h"
#include "ui/key_filter.h"
#include "ui/limited_box.h"
#include "ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

namespace {
// Column indexes of factlist, in the order of its four headings.
enum Column { SlNo, FactorId, Description, Weight };
// A weight is typed in at most 5 characters, but a listed one such as -0.125
// (typed as -.125) is put into the box whole, so saving keeps it.
constexpr int kWeightLength = 5;
} // namespace

frm_ucwts::frm_ucwts(const AppContext& ctx, QWidget* parent) : TaskWindow(ctx, parent)
{
    setWindowTitle(QStringLiteral("Maintain TCF & ECF for Use Case Points "));

    QGroupBox* frame = makeFrame(QStringLiteral("Frame1"), QString(), this);
    txt_factor = new QLineEdit(frame);
    txt_factor->setObjectName(QStringLiteral("txt_factor"));
    txt_factor->setMaxLength(35);
    txt_wt = new QLineEdit(frame);
    txt_wt->setObjectName(QStringLiteral("txt_wt"));
    limitTyping(txt_wt, kWeightLength);
    cmd_save = makeSymbolButton(Symbol::SaveAdd, QStringLiteral("cmd_save"), QString(), frame);
    factlist =
        makeReportList(QStringLiteral("factlist"),
                       {QStringLiteral("Sl. NO"), QStringLiteral("Factor Id"),
                        QStringLiteral("Factor Description"), QStringLiteral("Factor Weight")},
                       frame);
    factlist->setToolTip(QStringLiteral("Double Click on Row to edit values"));
    factlist->setColumnWidth(SlNo, 60);
    factlist->setColumnWidth(FactorId, 80);
    factlist->setColumnWidth(Description, 300);

    auto* grid = new QGridLayout;
    grid->addWidget(makeLabel(QStringLiteral("Factor Description"), frame, true), 0, 0);
    grid->addWidget(txt_factor, 0, 1);
    grid->addWidget(makeLabel(QStringLiteral("Factor Weight"), frame, true), 1, 0);
    grid->addWidget(txt_wt, 1, 1);
    grid->addWidget(cmd_save, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(grid);
    inner->addWidget(factlist, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);

    // Selects the weight's text without the blanks after it, so typing replaces it.
    onFocusIn(txt_wt, [this] {
        // The selection is set now and again once the event loop runs, so it outlasts any cursor
        // move made later by the same focusing event; trailing blanks stay outside it.
        auto select = [this] { txt_wt->setSelection(0, int(txt_wt->text().trimmed().size())); };
        select();
        QTimer::singleShot(0, txt_wt, select);
    });
    connect(cmd_save, &QPushButton::clicked, this, [this] { save_factor(); });
    enterPressesDefault(cmd_save);
    connect(factlist, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { pick_factor(item); });
    flat_buttons(this);

    if (!connection().isOpen()) (void)connection().conopen(prompter()); // shown by conopen
    list_factors();
}

void frm_ucwts::list_factors()
{
    // Clearing first means a failed read leaves an empty list with the failure reported.
    factlist->clear();
    const Result<QList<estimation::FactorRow>> rows = estimation::listFactorRows(db());
    if (!rows) {
        reportFailure(rows.error());
        return;
    }
    int n = 0;
    for (const estimation::FactorRow& r : *rows)
        factlist->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QString::number(++n), r.id, r.description, r.weight}));
}

void frm_ucwts::pick_factor(QTreeWidgetItem* item)
{
    if (!item) return;
    txt_factor->setText(item->text(Description).trimmed());
    showWhole(txt_wt, item->text(Weight), kWeightLength);
    // The id, not the item, is kept, so the factor is still found after the list is rebuilt.
    factorId_ = item->text(FactorId);
}

QTreeWidgetItem* frm_ucwts::listedFactor() const
{
    // Linear search by id; null when no factor was picked or its id is no longer listed.
    for (int i = 0; i < factlist->topLevelItemCount(); ++i)
        if (factlist->topLevelItem(i)->text(FactorId) == factorId_)
            return factlist->topLevelItem(i);
    return nullptr;
}

bool frm_ucwts::save_factor()
{
    QTreeWidgetItem* listed = listedFactor();
    // A box left blank takes the listed value, so saving with only one box typed keeps the other
    // as stored.
    if (txt_factor->text().trimmed().isEmpty() && listed)
        txt_factor->setText(listed->text(Description));
    if (txt_wt->text().trimmed().isEmpty() && listed)
        showWhole(txt_wt, listed->text(Weight), kWeightLength);
    // A weight whose value is zero is refused and the focus goes back to the weight box; the
    // message is shown only when a prompter exists.
    if (valueOf(txt_wt->text()) == 0) {
        if (prompter())
            prompter()->information(kAppTitle,
                                    QStringLiteral("Factor Weight contains invalid characters "));
        txt_wt->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (const Result<> updated =
            estimation::updateFactor(db(), factorId_, txt_factor->text(), valueOf(txt_wt->text()));
        !updated) {
        reportFailure(updated.error());
        return false;
    }
    const QString saved = factorId_;
    txt_factor->clear();
    txt_wt->clear();
    // Clearing the modified flags keeps unsavedChanges from reporting the emptied boxes.
    txt_factor->setModified(false);
    txt_wt->setModified(false);
    list_factors();
    tellSaved(QStringLiteral("Factor %1 saved.").arg(saved));
    return true;
}

QStringList frm_ucwts::unsavedChanges() const
{
    // Nothing is reported until a row is picked, and then only when one of the two boxes was
    // edited.
    if (factorId_.isEmpty() || !(txt_factor->isModified() || txt_wt->isModified())) return {};
    return {QStringLiteral("factor %1").arg(factorId_)};
}

void frm_ucwts::databaseReplaced()
{
    list_factors();
}

// Descriptions and weights another window or user stored are listed; what is
// being typed stays.
void frm_ucwts::storedElsewhere(const DataNews& news)
{
    if (news.topic == DataTopic::Weights) list_factors();
}

} // namespace tervox
