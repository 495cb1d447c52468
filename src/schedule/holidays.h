#pragma once
// "Maintain Holidays": the dates the schedule treats as non-working days
// besides Saturdays and Sundays. Global, not tied to a project.

#include "common/app_context.h"
#include "store/con_class.h"

#include <QWidget>

class QDateEdit;
class QPushButton;
class QTreeWidget;

namespace tervox {

class holidays : public QWidget {
    Q_OBJECT
public:
    explicit holidays(const AppContext& context, QWidget* parent = nullptr);

    void list_holidays();
    void add_holiday();
    void delete_holiday();

private:
    void showError(const QString& error);

    AppContext context_;
    ConClass con_;
    QDateEdit* dt_hols;
    QPushButton* savematl;
    QPushButton* matlcancel;
    QTreeWidget* matlist1;
};

} // namespace tervox
