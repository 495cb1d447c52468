#include "holidays.h"

#include "schedule_store.h"
#include "store/database_events.h"
#include "ui/default_button.h"
#include "ui/widgets.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

holidays::holidays(const AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), con_(context.databasePath)
{
    setWindowTitle(QStringLiteral("Maintain Holidays"));
    QGroupBox* frame =
        makeFrame(QStringLiteral("Frame1"), QStringLiteral("Maintain Holidays"), this);
    frame->setStyleSheet(frame->styleSheet() +
                         QStringLiteral(" QGroupBox#Frame1 { font-size: 12pt; }"));

    dt_hols = new QDateEdit(context_.clock ? context_.clock->today() : QDate::currentDate(), frame);
    dt_hols->setObjectName(QStringLiteral("dt_hols"));
    dt_hols->setCalendarPopup(true);
    savematl = makeSymbolButton(Symbol::SaveAdd, QStringLiteral("savematl"),
                                QStringLiteral("Add a Holiday"), frame);
    matlcancel = makeSymbolButton(Symbol::Delete, QStringLiteral("matlcancel"),
                                  QStringLiteral("Delete a Holiday"), frame);
    matlist1 = makeReportList(QStringLiteral("matlist1"),
                              {QStringLiteral("Sl. NO"), QStringLiteral("Holiday")}, frame);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(makeLabel(QStringLiteral("Holiday"), frame), 0, 0);
    grid->addWidget(dt_hols, 0, 1);
    grid->addWidget(savematl, 0, 2);
    grid->addWidget(matlcancel, 0, 3);
    grid->setColumnStretch(4, 1);
    grid->addWidget(makeLabel(QStringLiteral("List of Existing Holidays"), frame, true), 1, 0, 1,
                    5);
    grid->addWidget(matlist1, 2, 0, 1, 5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);

    connect(savematl, &QPushButton::clicked, this, &holidays::add_holiday);
    pressDefaultOnEnter(this, savematl);
    connect(matlcancel, &QPushButton::clicked, this, &holidays::delete_holiday);
    if (context_.databaseEvents)
        connect(context_.databaseEvents, &DatabaseEvents::databaseReplaced, this,
                &holidays::list_holidays);
    flat_buttons(this);

    con_.conopen(context_.prompter);
    list_holidays();
}

void holidays::showError(const QString& error)
{
    context_.prompter->plain(kAppTitle, error);
}

void holidays::list_holidays()
{
    matlist1->clear();
    QString error;
    const QList<StoredHoliday> rows = listHolidays(con_.cn(), &error);
    if (!error.isEmpty()) return showError(error);
    int number = 0;
    for (const StoredHoliday& h : rows) {
        const QString shown = h.date.isValid() ? shortDateText(h.date) : QString();
        auto* item = new QTreeWidgetItem(matlist1, {QString::number(++number), shown});
        item->setData(1, Qt::UserRole, h.date);
    }
}

void holidays::add_holiday()
{
    QString error;
    switch (addHoliday(con_.cn(), dt_hols->date(), &error)) {
    case AddHolidayResult::AlreadyStored:
        context_.prompter->information(kAppTitle, QStringLiteral("Already a holiday"));
        return;
    case AddHolidayResult::Failed:
        return showError(error);
    case AddHolidayResult::Added:
        list_holidays();
    }
}

void holidays::delete_holiday()
{
    // Nothing selected: nothing to do, and nothing to say.
    const QList<QTreeWidgetItem*> selected = matlist1->selectedItems();
    if (selected.isEmpty()) return;
    const QString shown = selected.first()->text(1);
    if (shown.isEmpty()) {
        context_.prompter->information(kAppTitle, QStringLiteral("Not a valid selection !!"));
        return;
    }
    if (!context_.prompter->okCancel(kAppTitle, QStringLiteral("You are Deleting : ") + shown))
        return;
    QString error;
    const int deleted =
        deleteHolidaysOn(con_.cn(), selected.first()->data(1, Qt::UserRole).toDate(), &error);
    if (deleted < 0) return showError(error);
    if (deleted == 0)
        context_.prompter->information(kAppTitle, QStringLiteral("Non-existent Holiday!!"));
    list_holidays();
}

} // namespace tervox
