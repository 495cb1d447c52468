/*
 * Edits the organisation's name and address. The constructor builds the form and loads the stored
 * record; Save checks the name and writes both fields. The modified flags of the two fields are
 * what unsavedChanges reads, and both loading and a successful save clear them, so a freshly
 * loaded or just-saved window reports nothing unsaved.
 */
#include "frm_companydetails.h"

#include "store/organisation.h"
#include "ui/widgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tervox {

Frm_CompanyDetails::Frm_CompanyDetails(const AppContext& context, QWidget* parent)
    : TaskWindow(context, parent)
{
    setWindowTitle(QStringLiteral("CompanyDetails"));
    QGroupBox* frame =
        makeFrame(QStringLiteral("Frame1"), QStringLiteral("Company Details"), this, true);
    txt_companyname = new QLineEdit(frame);
    txt_companyname->setObjectName(QStringLiteral("txt_companyname"));
    // The box refuses typing beyond kOrganisationNameLength characters.
    txt_companyname->setMaxLength(kOrganisationNameLength);
    QFont verdana(QStringLiteral("Verdana"), 9);
    verdana.setBold(true);
    txt_companyname->setFont(verdana);
    RTB_Address = new QTextEdit(frame);
    RTB_Address->setObjectName(QStringLiteral("RTB_Address"));
    // Plain text only, so what toPlainText saves is what was typed; Tab moves on to the next
    // control instead of entering the address.
    RTB_Address->setAcceptRichText(false);
    RTB_Address->setTabChangesFocus(true);

    auto* form = new QFormLayout(frame);
    form->addRow(makeLabel(QStringLiteral("CompanyName"), frame, true), txt_companyname);
    form->addRow(makeLabel(QStringLiteral("Address"), frame, true), RTB_Address);

    cmd_csave = makeButton(QStringLiteral("cmd_csave"), QStringLiteral("&Save"), this);
    cmd_csave->setDefault(true);
    cmd_csave->setAutoDefault(true);
    cmd_ccancel = makeButton(QStringLiteral("cmd_ccancel"), QStringLiteral("&Close"), this);
    connect(cmd_csave, &QPushButton::clicked, this, &Frm_CompanyDetails::save_organisation);
    connect(cmd_ccancel, &QPushButton::clicked, this, [this] { closeWindow(); });
    escapeClicks(cmd_ccancel);
    enterPressesDefault(); // Enter in the name box saves

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow({cmd_csave, cmd_ccancel}));
    flat_buttons(this);
    resize(520, 320);

    // Runs last because it fills the widgets made above.
    load_organisation();
}

void Frm_CompanyDetails::load_organisation()
{
    openConnection();
    const Result<Organisation> org = loadOrganisation(db());
    // When reportFailure reports a load error, the method stops before touching either field.
    if (reportFailure(org.error())) return;
    txt_companyname->setText(org->name);
    RTB_Address->setPlainText(org->address);
    // setPlainText marks the document modified, which would list a just-loaded address as unsaved;
    // QLineEdit::setText already clears the name box's flag.
    RTB_Address->document()->setModified(false);
}

bool Frm_CompanyDetails::save_organisation()
{
    // The name is checked before anything is written; a problem is shown beside the name box and
    // false tells saveUnsaved that nothing was stored.
    const QString problem = check_organisation(txt_companyname->text());
    if (!problem.isEmpty()) {
        inform(problem, txt_companyname);
        return false;
    }
    const QString error =
        saveOrganisation(db(), txt_companyname->text(), RTB_Address->toPlainText()).error();
    if (!error.isEmpty()) {
        reportFailure(QStringLiteral("The details could not be saved: ") + error);
        return false;
    }
    // The flags are cleared only after a successful write, so a failed save keeps the changes
    // listed as unsaved.
    txt_companyname->setModified(false);
    RTB_Address->document()->setModified(false);
    tellSaved(QStringLiteral("Organisation details saved."));
    return true;
}

QStringList Frm_CompanyDetails::unsavedChanges() const
{
    if (txt_companyname->isModified() || RTB_Address->document()->isModified())
        return {QStringLiteral("the organisation details")};
    return {};
}

} // namespace tervox
