#pragma once
// The drop-down lists of the evidence windows: a project list sized for
// names of up to 50 characters, refilled without losing the user's choice.

#include <QStringList>

class QComboBox;
class QWidget;

namespace tervox {

QComboBox* makeChoiceList(const QString& name, int characters, QWidget* parent);

// Replaces the items without signalling; the item chosen before stays chosen
// when it is still there, else the first one is (none when empty).
void refillKeepingChoice(QComboBox* list, const QStringList& items);

} // namespace tervox
