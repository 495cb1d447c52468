/*
 * The Maintain Holidays window: a date picker with add and delete buttons, calendar import and
 * export, and the list of stored holidays. Adds, deletes and successful imports go to the database
 * and are followed by list_holidays, which reads every row again and refills the tree through a
 * HolidayTableModel. The list also refills when the whole database is replaced or another window
 * stores holiday news.
 */
#include "holidays.h"

#include "common/serial_date.h"
#include "holiday_table_model.h"
#include "interchange/exchange_dialogs.h"
#include "schedule_store.h"
#include "store/database_events.h"
#include "ui/default_button.h"
#include "ui/list_keys.h"
#include "ui/widgets.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

holidays::holidays(const AppContext& appContext, QWidget* parent) : TaskWindow(appContext, parent)
{
    setWindowTitle(QStringLiteral("Maintain Holidays"));
    QGroupBox* frame =
        makeFrame(QStringLiteral("Frame1"), QStringLiteral("Maintain Holidays"), this);
    frame->setStyleSheet(frame->styleSheet() +
                         QStringLiteral(" QGroupBox#Frame1 { font-size: 12pt; }"));

    // The picker starts on today's date.
    dt_hols = makeDatePicker(QStringLiteral("dt_hols"), today(), frame);
    savematl = makeSymbolButton(Symbol::SaveAdd, QStringLiteral("savematl"),
                                QStringLiteral("Add a Holiday"), frame);
    matlcancel = makeSymbolButton(Symbol::Delete, QStringLiteral("matlcancel"),
                                  QStringLiteral("Delete a Holiday"), frame);
    // An empty model, so the list starts without rows; list_holidays fills them in.
    matlist1 = makeReportList(QStringLiteral("matlist1"), HolidayTableModel(), frame);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(makeLabel(QStringLiteral("Holiday"), frame), 0, 0);
    grid->addWidget(dt_hols, 0, 1);
    grid->addWidget(savematl, 0, 2);
    grid->addWidget(matlcancel, 0, 3);
    grid->setColumnStretch(4, 1);
    // The calendar in and out as an iCalendar file.
    auto* cmd_import_hols =
        makeButton(QStringLiteral("cmd_import_hols"), QStringLiteral("&Import..."), frame);
    auto* cmd_export_hols =
        makeButton(QStringLiteral("cmd_export_hols"), QStringLiteral("E&xport..."), frame);
    grid->addWidget(cmd_import_hols, 0, 5);
    grid->addWidget(cmd_export_hols, 0, 6);
    grid->addWidget(makeLabel(QStringLiteral("List of Existing Holidays"), frame, true), 1, 0, 1,
                    7);
    grid->addWidget(matlist1, 2, 0, 1, 7);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);

    connect(savematl, &QPushButton::clicked, this, &holidays::add_holiday);
    // Enter in the window adds the picked date.
    enterPressesDefault(savematl);
    connect(matlcancel, &QPushButton::clicked, this, &holidays::delete_holiday);
    // The Delete key and the list's context menu both go through delete_holiday, so they pass the
    // same checks as the button.
    onDeleteKey(matlist1, [this] { delete_holiday(); });
    addListMenu(matlist1, {deleteEntry(this, [this] { delete_holiday(); })});
    connect(cmd_import_hols, &QPushButton::clicked, this, [this] {
        // The list is refilled only when the import call returns true.
        if (interchange::importHolidayCalendar({this, context(), kAppTitle}, db())) list_holidays();
    });
    connect(cmd_export_hols, &QPushButton::clicked, this, [this] {
        interchange::exportHolidayCalendar({this, context(), kAppTitle}, db());
    });
    flat_buttons(this);

    // Opened before the first listing below reads from db().
    openConnection();
    list_holidays();
}

void holidays::list_holidays()
{
    // Cleared before the read, so a failed read leaves an empty list rather than stale rows.
    matlist1->clear();
    const Result<QList<StoredHoliday>> rows = listHolidays(db());
    if (reportFailure(rows.error())) return;
    HolidayTableModel model;
    model.setRows(*rows);
    fillReportList(matlist1, model);
}

void holidays::add_holiday()
{
    const Result<bool> added = addHoliday(db(), dt_hols->date());
    if (reportFailure(added.error())) return;
    // A false result means the date is already stored; the window says so and neither relists nor
    // reports a save.
    if (!*added) {
        prompter()->information(kAppTitle, QStringLiteral("Already a holiday"));
        return;
    }
    list_holidays();
    // The message reads the picker again, so it names the date that was just stored.
    tellSaved(QStringLiteral("Holiday %1 added.").arg(shortDateText(dt_hols->date())));
}

void holidays::delete_holiday()
{
    // Nothing selected: nothing to do, and nothing to say.
    const QTreeWidgetItem* line = selectedLine(matlist1);
    if (!line) return;
    // Column 1 holds the date text, blank when the stored row has no valid date.
    const QString shown = line->text(1);
    if (shown.isEmpty()) {
        prompter()->information(kAppTitle, QStringLiteral("Not a valid selection !!"));
        return;
    }
    if (!confirmDelete(QStringLiteral("holiday %1").arg(shown))) return;
    // The deletion goes by the date kept in column 1's Qt::UserRole, not by the shown text.
    const Result<int> deleted = deleteHolidaysOn(db(), line->data(1, Qt::UserRole).toDate());
    if (reportFailure(deleted.error())) return;
    // A count of 0 means no stored row had that date.
    if (*deleted == 0)
        prompter()->information(kAppTitle, QStringLiteral("Non-existent Holiday!!"));
    else
        tellSaved(QStringLiteral("Holiday %1 deleted.").arg(shown));
    // Relisted whatever the count, so a row that was already gone leaves the view too.
    list_holidays();
}

void holidays::databaseReplaced()
{
    list_holidays();
}

void holidays::storedElsewhere(const DataNews& news)
{
    // Only holiday news matters here; any other topic leaves the list as it is.
    if (news.topic == DataTopic::Holidays) list_holidays();
}

} // namespace tervox
