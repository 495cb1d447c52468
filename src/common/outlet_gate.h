#pragma once
// What leaves a program (a committed transaction, a file's final rename, the
// first printed byte) may have to wait for work running beside the program's
// own: the check of the whole database file a command starts with runs on a
// thread of its own while the command works, and nothing it produced may
// leave before that check has passed. This gate is the one place where they
// wait. A program has at most one gate; with none set everything passes.

#include <QString>
#include <functional>

namespace tervox {

// `wait` blocks until what it stands for is done and returns why nothing may
// leave, or an empty text. It is asked at every passage until cleared.
// `databaseFile`: the database file whose commits wait at the gate; commits
// to other files (a fresh database being built for a restore) pass, as their
// file is let out only by its final rename. Empty: commits to every file wait.
void setOutletGate(std::function<QString()> wait, const QString& databaseFile = QString());
void clearOutletGate();

// Waits at the gate: empty when what is ready may leave, otherwise why not.
QString passOutletGate();

// Whether commits to the database file at `path` wait at the gate.
bool gatesCommitsTo(const QString& path);

} // namespace tervox
