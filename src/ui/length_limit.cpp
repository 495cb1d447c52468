/*
 * Adds the maximum length to a line edit's tool tip and shows a tool tip under the box when input
 * is rejected at full length. A dynamic property marks boxes already handled, so repeated calls
 * add no second note and no second connection.
 */
#include "length_limit.h"

#include <QLineEdit>
#include <QToolTip>

namespace tervox {

namespace {
// A QLineEdit's limit when none is set.
constexpr int kNoLimit = 32767;
const char* kAnnounced = "tervoxLengthAnnounced";
} // namespace

QString fullBoxNote(int maxLength)
{
    return QStringLiteral("At most %1 characters: the rest was not taken.").arg(maxLength);
}

void announceLengthLimit(QLineEdit* box)
{
    // Without this guard, each call would append another "(at most …)" and connect another
    // handler.
    if (box->property(kAnnounced).toBool()) return;
    box->setProperty(kAnnounced, true);
    const int limit = box->maxLength();
    const QString maximum = QStringLiteral("At most %1 characters").arg(limit);
    // An existing tip keeps its text with the maximum appended in parentheses, e.g. "Name (at most
    // 50 characters)".
    box->setToolTip(box->toolTip().isEmpty() ? maximum
                                             : box->toolTip() + QStringLiteral(" (") +
                                                   maximum.toLower() + QStringLiteral(")"));
    QObject::connect(box, &QLineEdit::inputRejected, box, [box] {
        // Refused for another reason (a validator): not a matter of length.
        if (box->text().size() < box->maxLength()) return;
        // The note appears at the box's bottom-left corner, in screen coordinates.
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())),
                           fullBoxNote(box->maxLength()), box);
    });
}

void announceLengthLimits(QWidget* window)
{
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (!box->isReadOnly() && box->maxLength() < kNoLimit) announceLengthLimit(box);
}

} // namespace tervox
