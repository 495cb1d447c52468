/*
 * Builds the About box: a fixed-size column holding the logo, the name labels, the version line
 * made from the build's numbers and an OK button that closes the window.
 */
#include "frm_about.h"

#include "logo.h"
#include "ui/widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervox {

QString version_text()
{
    // Each arg fills the lowest-numbered placeholder left, so major, minor and patch land in %1,
    // %2 and %3 in turn; with 2, 5 and 0 the text reads "Version 2.5.0".
    return QStringLiteral("Version %1.%2.%3")
        .arg(TERVOX_VERSION_MAJOR)
        .arg(TERVOX_VERSION_MINOR)
        .arg(TERVOX_VERSION_PATCH);
}

Frm_About::Frm_About(QWidget* parent) : TaskWindow(AppContext{}, parent)
{
    setWindowTitle(QStringLiteral("About Tervox"));
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setPixmap(tervoxLogo(64));
    auto* company = new QLabel(QStringLiteral("Morlandis Zidirudaded"), this);
    company->setObjectName(QStringLiteral("lblCompany"));
    company->setAlignment(Qt::AlignCenter);
    // The same font object is reused for the product label below, so that label keeps this bold
    // and only its size changes.
    QFont f = company->font();
    f.setBold(true);
    company->setFont(f);
    auto* product = new QLabel(QStringLiteral("Tervox"), this);
    product->setObjectName(QStringLiteral("lblProductName"));
    product->setAlignment(Qt::AlignCenter);
    f.setPointSizeF(21.75);
    product->setFont(f);
    auto* version = new QLabel(version_text(), this);
    version->setObjectName(QStringLiteral("lbl_about"));
    version->setAlignment(Qt::AlignCenter);
    auto* ok = makeButton(QStringLiteral("Command1"), QStringLiteral("&OK"), this);
    enterPressesDefault(ok);
    connect(ok, &QPushButton::clicked, this, [this] { closeWindow(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addWidget(company);
    layout->addWidget(product);
    layout->addWidget(version);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The box is never smaller than 360 by 240 nor than its layout asks for, and the fixed size
    // stops the user resizing it.
    setFixedSize(sizeHint().expandedTo(QSize(360, 240)));
}

} // namespace tervox
