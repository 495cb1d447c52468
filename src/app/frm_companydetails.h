#pragma once
// The organisation's name and address, printed at the head of the reports.

#include "common/app_context.h"
#include "store/con_class.h"

#include <QWidget>

class QLineEdit;
class QTextEdit;
class QPushButton;

namespace tervox {

class Frm_CompanyDetails : public QWidget {
    Q_OBJECT
public:
    explicit Frm_CompanyDetails(const AppContext& context, QWidget* parent = nullptr);

    void load_organisation();
    void save_organisation();

private:
    AppContext context_;
    ConClass con_;
    QLineEdit* txt_companyname;
    QTextEdit* RTB_Address;
    QPushButton* cmd_csave;
    QPushButton* cmd_ccancel;
};

} // namespace tervox
