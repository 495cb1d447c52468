#pragma once
// The splash window: holds a database connection while it shows, and after
// two seconds closes itself and hands over to the estimation sheet, once.

#include "common/app_context.h"
#include "store/con_class.h"

#include <QTimer>
#include <QWidget>

namespace tervox {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(const AppContext& context, QWidget* parent = nullptr);

    QTimer* Timer1() const { return timer_; }
    const ConClass& connection() const { return con_; }

Q_SIGNALS:
    // The timer fired: the splash has closed and the sheet is to be shown.
    void handOver();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ConClass con_;
    QTimer* timer_;
};

} // namespace tervox
