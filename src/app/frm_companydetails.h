#pragma once
// The organisation's name and address, printed at the head of the reports.

#include "ui/task_window.h"

class QLineEdit;
class QTextEdit;
class QPushButton;

namespace tervox {

class Frm_CompanyDetails : public TaskWindow {
    Q_OBJECT
public:
    explicit Frm_CompanyDetails(const AppContext& context, QWidget* parent = nullptr);

    void load_organisation();
    // True when the details were stored.
    bool save_organisation();

    // The name or address typed and not saved.
    QStringList unsavedChanges() const override;

protected:
    bool saveUnsaved() override { return save_organisation(); }

private:
    QLineEdit* txt_companyname;
    QTextEdit* RTB_Address;
    QPushButton* cmd_csave;
    QPushButton* cmd_ccancel;
};

} // namespace tervox
