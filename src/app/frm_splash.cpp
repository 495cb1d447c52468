/*
 * Shows a centred, always-on-top splash and holds an open database connection while it is shown. A
 * single-shot two-second timer closes the window and then emits handOver; closing by any route
 * goes through closeEvent, which closes the connection.
 */
#include "frm_splash.h"

#include "logo.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tervox {

frmSplash::frmSplash(const AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint), con_(context.database)
{
    setObjectName(QStringLiteral("frmSplash"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* company = new QLabel(QStringLiteral("MORLANDIS ZIDIRUDADED"), frame);
    company->setObjectName(QStringLiteral("lblCompany"));
    QFont f = company->font();
    f.setBold(true);
    f.setPointSizeF(18);
    company->setFont(f);
    auto* product = new QLabel(QStringLiteral("TERVOX"), frame);
    product->setObjectName(QStringLiteral("lblproductname"));
    f.setItalic(true);
    f.setPointSizeF(20.25);
    product->setFont(f);
    auto* logo = new QLabel(frame);
    logo->setObjectName(QStringLiteral("imgLogo(0)"));
    logo->setPixmap(tervoxLogo(96));
    logo->setScaledContents(true);
    logo->setFixedSize(96, 96);
    auto* blank = new QLabel(frame);
    blank->setObjectName(QStringLiteral("lblCompanyProduct"));

    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(logo, 0, Qt::AlignHCenter);
    inner->addWidget(company, 0, Qt::AlignHCenter);
    inner->addWidget(product, 0, Qt::AlignHCenter);
    inner->addWidget(blank);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    setFixedSize(sizeHint().expandedTo(QSize(480, 300)));
    // Centres on the primary screen when there is one; otherwise the window stays where it was
    // placed.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    // A failure is shown by conopen and start-up goes on.
    (void)con_.conopen(context.prompter);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setSingleShot(true);
    timer_->setInterval(2000);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] {
        // close runs closeEvent first, so the connection is already closed when handOver goes out;
        // with WA_DeleteOnClose set by the caller, deletion is deferred, so emitting after close
        // is still allowed.
        timer_->stop();
        close();
        Q_EMIT handOver();
    });
    timer_->start();
}

void frmSplash::closeEvent(QCloseEvent* event)
{
    // The connection is closed before the base handler accepts the close.
    con_.conclose();
    QWidget::closeEvent(event);
}

} // namespace tervox
