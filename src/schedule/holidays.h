#pragma once
// "Maintain Holidays": the dates the schedule treats as non-working days
// besides Saturdays and Sundays. Global, not tied to a project.

#include "ui/task_window.h"

class QDateEdit;
class QPushButton;
class QTreeWidget;

namespace tervox {

class holidays : public TaskWindow {
    Q_OBJECT
public:
    explicit holidays(const AppContext& context, QWidget* parent = nullptr);

    void list_holidays();
    void add_holiday();
    void delete_holiday();

protected:
    void databaseReplaced() override;
    void storedElsewhere(const DataNews& news) override;

private:
    QDateEdit* dt_hols;
    QPushButton* savematl;
    QPushButton* matlcancel;
    QTreeWidget* matlist1;
};

} // namespace tervox
