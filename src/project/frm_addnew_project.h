#pragma once
// The new-project window: registers a project on its first tab, or a copy of
// an existing project's use cases and factor ratings on its second.

#include "project_register.h"
#include "ui/task_window.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tervox {

class Frm_AddNew_Project : public TaskWindow {
    Q_OBJECT
public:
    explicit Frm_AddNew_Project(const AppContext& context, QWidget* parent = nullptr);

    void load_project_window();
    // Save of the first tab.
    void create_project();
    // Save of the second tab.
    void copy_project();
    // Fills the source list and shows its first project.
    void list_source_projects();
    // Shows the chosen source project's identifier, type, days and technique.
    void show_source_project();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    void databaseReplaced() override;
    void storedElsewhere(const DataNews& news) override;

private:
    void buildNewTab(QWidget* tab);
    void buildCopyTab(QWidget* tab);
    // The source list filled again, its first project shown; the focus goes
    // to the new name box only when the user chose the tab.
    void fillSources(bool focusNewName);
    void watchFrame();
    void focusNameBoxSoon();
    // Focus and emptying after a failed check, then the message or the close.
    void finish(const SaveOutcome& outcome, QWidget* name, QWidget* id, QWidget* type,
                QWidget* endDate);

    QString ext_prjid;
    QWidget* watchedFrame_ = nullptr;

    QTabWidget* SSTab_New;
    QLineEdit* Txt_prjname;
    QLineEdit* txtprjid;
    QComboBox* cmbprjtype;
    QDateEdit* DTPicker1;
    QDateEdit* DTPicker2;
    QComboBox* cmb_tech;
    QPushButton* cmdok;
    QPushButton* cmdcancel;

    QLineEdit* txt_new_prjname;
    QLineEdit* txt_new_prjid;
    QDateEdit* DTPicker5;
    QDateEdit* DTPicker6;
    QComboBox* cmb_ext_prjname;
    QLineEdit* Txt_ext_prjid;
    QComboBox* cmb_ext_prjtype;
    QDateEdit* DTPicker3;
    QDateEdit* DTPicker4;
    QComboBox* cmb_ext_tech;
    QPushButton* cmd_ext_ok;
    QPushButton* cmd_ext_cancel;
};

} // namespace tervox
