#pragma once
// "Maintain Cost Items": the catalogue of cost items and their unit costs.

#include "ui/task_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tervox {

class matls : public TaskWindow {
    Q_OBJECT
public:
    explicit matls(const AppContext& context, QWidget* parent = nullptr);

    void matlist_fill();
    // True when the item was stored.
    bool costitem_store();
    void costitem_remove();
    // Copies the selected item into the two fields.
    void item_picked();

    // A description or unit cost typed and not saved.
    QStringList unsavedChanges() const override;

protected:
    bool saveUnsaved() override;
    void databaseReplaced() override;
    void storedElsewhere(const DataNews& news) override;

private:
    void resetFields();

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
