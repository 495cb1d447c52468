#pragma once
// "Maintain Cost Items": the catalogue of cost items and their unit costs.

#include "common/app_context.h"
#include "store/con_class.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tervox {

class matls : public QWidget {
    Q_OBJECT
public:
    explicit matls(const AppContext& context, QWidget* parent = nullptr);

    void matlist_fill();
    void costitem_store();
    void costitem_remove();
    // Copies the selected item into the two fields.
    void item_picked();

private:
    void resetFields();

    AppContext context_;
    ConClass con_;
    QLabel* Label1;
    QLineEdit* cmb_matdesc;
    QLabel* Label2;
    QLineEdit* matrate;
    QPushButton* savematl;
    QPushButton* matlcancel;
    QLabel* Label3;
    QTreeWidget* matlist1;
};

} // namespace tervox
