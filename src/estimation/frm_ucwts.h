#pragma once
// Maintenance of the 21 factor descriptions and weights that the estimation
// sheet's factor tabs read.

#include "common/app_context.h"
#include "store/con_class.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tervox {

class frm_ucwts : public QWidget {
    Q_OBJECT
public:
    explicit frm_ucwts(const AppContext& ctx, QWidget* parent = nullptr);

private:
    void list_factors();
    void pick_factor(QTreeWidgetItem* item);
    void save_factor();
    // The listed description and weight of the factor being edited.
    QTreeWidgetItem* listedFactor() const;

    AppContext ctx_;
    ConClass con_;
    QString factorId_; // the factor being edited; empty until a row is picked

    QLineEdit* txt_factor = nullptr;
    QLineEdit* txt_wt = nullptr;
    QPushButton* cmd_save = nullptr;
    QTreeWidget* factlist = nullptr;
};

} // namespace tervox
