#pragma once
// "Delete Project": chooses one of Tervox's projects and deletes it with
// every row kept for it, after the question every deletion asks.

#include "store/project_directory.h"
#include "ui/task_window.h"

class QComboBox;
class QPushButton;

namespace tervox {

class frm_delete_project : public TaskWindow {
    Q_OBJECT
public:
    explicit frm_delete_project(const AppContext& context, QWidget* parent = nullptr);

    // Fills the project list again, keeping the chosen project when it is
    // still there.
    void refresh();
    // Asks "Delete NAME?" as every deletion does; on Yes deletes the chosen
    // project.
    void delete_project_chosen();

protected:
    void databaseReplaced() override { refresh(); }
    void storedElsewhere(const DataNews& news) override;

private:
    QComboBox* cmb_proj_name;
    QPushButton* cmd_delete;
    QPushButton* cmd_close;
    // The projects listed, in the list's order (names may repeat).
    QList<projects::Project> listed_;
};

} // namespace tervox
