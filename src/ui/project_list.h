#pragma once
// The project lists of the task windows: a drop-down whose names are held in
// one list model and which is sized by its minimum, so that a database of
// many thousands of projects fills it at once; refilled from the register
// whenever projects come, go or are renamed, with the chosen name kept.

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace tervox {

// A drop-down (no typing) named `name`, room for `contentsLength` characters.
QComboBox* makeProjectList(const QString& name, QWidget* parent, int contentsLength = 24);
// Makes an existing drop-down hold its names in one list model.
void holdNamesInModel(QComboBox* list);

// Replaces the names of a list made above. The name chosen before stays
// chosen, without a signal, when it is still there; true then. Otherwise
// nothing is chosen.
bool setProjectNames(QComboBox* list, const QStringList& names);

} // namespace tervox
