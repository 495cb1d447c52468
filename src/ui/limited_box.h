#pragma once
// A box whose length limit is for typing only: a text the window puts in
// (a rate shown as "#####.00", a stored figure) shows whole even when it is
// longer, and the box takes no more characters until it is back within the
// limit.

#include <QLineEdit>
#include <algorithm>

namespace tervox {

inline void limitTyping(QLineEdit* box, int limit)
{
    box->setMaxLength(limit);
    QObject::connect(box, &QLineEdit::textChanged, box, [box, limit](const QString& text) {
        if (text.size() <= limit && box->maxLength() != limit) box->setMaxLength(limit);
    });
}

inline void showWhole(QLineEdit* box, const QString& text, int limit)
{
    box->setMaxLength(std::max<int>(limit, int(text.size())));
    box->setText(text);
}

} // namespace tervox
