#include "frm_companydetails.h"

#include "store/organisation.h"
#include "ui/default_button.h"
#include "ui/widgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tervox {

Frm_CompanyDetails::Frm_CompanyDetails(const AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), con_(context.database)
{
    setWindowTitle(QStringLiteral("CompanyDetails"));
    QGroupBox* frame =
        makeFrame(QStringLiteral("Frame1"), QStringLiteral("Company Details"), this, true);
    txt_companyname = new QLineEdit(frame);
    txt_companyname->setObjectName(QStringLiteral("txt_companyname"));
    txt_companyname->setMaxLength(kOrganisationNameLength);
    QFont verdana(QStringLiteral("Verdana"), 9);
    verdana.setBold(true);
    txt_companyname->setFont(verdana);
    RTB_Address = new QTextEdit(frame);
    RTB_Address->setObjectName(QStringLiteral("RTB_Address"));
    RTB_Address->setAcceptRichText(false);
    RTB_Address->setTabChangesFocus(true);

    auto* form = new QFormLayout(frame);
    form->addRow(makeLabel(QStringLiteral("CompanyName"), frame, true), txt_companyname);
    form->addRow(makeLabel(QStringLiteral("Address"), frame, true), RTB_Address);

    cmd_csave = new QPushButton(QStringLiteral("&Save"), this);
    cmd_csave->setObjectName(QStringLiteral("cmd_csave"));
    cmd_csave->setDefault(true);
    cmd_csave->setAutoDefault(true);
    cmd_ccancel = new QPushButton(QStringLiteral("&Close"), this);
    cmd_ccancel->setObjectName(QStringLiteral("cmd_ccancel"));
    connect(cmd_csave, &QPushButton::clicked, this, &Frm_CompanyDetails::save_organisation);
    connect(cmd_ccancel, &QPushButton::clicked, this, [this] { closeHostWindow(this); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cmd_ccancel, &QPushButton::click);
    pressDefaultOnEnter(this); // Enter in the name box saves

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_csave);
    buttons->addWidget(cmd_ccancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    flat_buttons(this);
    resize(520, 320);

    load_organisation();
}

void Frm_CompanyDetails::load_organisation()
{
    (void)con_.conopen(context_.prompter); // a failure is shown by conopen
    const Result<Organisation> org = loadOrganisation(con_.cn());
    if (!org) {
        context_.prompter->plain(kAppTitle, org.error());
        return;
    }
    txt_companyname->setText(org->name);
    RTB_Address->setPlainText(org->address);
}

void Frm_CompanyDetails::save_organisation()
{
    const QString problem = check_organisation(txt_companyname->text());
    if (!problem.isEmpty()) {
        context_.prompter->information(kAppTitle, problem);
        txt_companyname->setFocus();
        return;
    }
    const QString error =
        saveOrganisation(con_.cn(), txt_companyname->text(), RTB_Address->toPlainText()).error();
    if (!error.isEmpty())
        context_.prompter->plain(kAppTitle,
                                 QStringLiteral("The details could not be saved: ") + error);
}

} // namespace tervox
