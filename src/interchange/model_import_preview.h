#pragma once
// The preview of a use case model before anything is stored: every use case
// with its module, complexity (and where it comes from), actor counts, the
// actors behind them and its verdict; the actors with their stereotypes and
// classes; the stored use cases the model no longer holds. The estimator
// changes an actor's class or a use case's complexity in the lists (double
// click), sets the complexity of use cases without steps and the module of
// those outside a package, and chooses whether the others are removed; every
// change is judged again (choicesChanged) before Import is offered.

#include "model_import.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tervox::interchange {

class ModelImportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ModelImportPreview(QWidget* parent = nullptr);

    // What the file is and what of it was left out.
    void showFile(const QString& path, const UseCaseModel& model);
    void setChoices(const DerivationChoices& choices, bool replace);
    DerivationChoices choices() const;
    bool replace() const;

    void showPreview(const ModelPreview& preview);
    // The model cannot be judged (the database failed): nothing to import.
    void showProblem(const QString& text);

Q_SIGNALS:
    void choicesChanged();

private:
    void useCaseEdited(QTreeWidgetItem* item, int column);
    void actorEdited(QTreeWidgetItem* item, int column);

    DerivationChoices choices_;
    bool filling_ = false;
    QLabel* lbl_model_file;
    QTreeWidget* lvw_model_use_cases;
    QTreeWidget* lvw_model_actors;
    QComboBox* cbo_default_complexity;
    QLineEdit* txt_default_module;
    QCheckBox* chk_replace;
    QLabel* lbl_not_in_model;
    QLabel* lbl_model_summary;
    QPushButton* cmd_model_import;
    QPushButton* cmd_model_cancel;
};

} // namespace tervox::interchange
