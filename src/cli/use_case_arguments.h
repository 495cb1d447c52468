#pragma once
// A use case's complexity and actor counts as the command line takes them:
// the same words and checks for use-case add and change, which store it, and
// for ucp, which only works its figures out, so a use case ucp counts is one
// the sheet would store.

#include "cli_command.h"
#include "estimation/sheet_checks.h"

namespace tervox::cli {

// One of the sheet's complexity classes, letter case aside ("simple" is
// Simple); `what` names the option in the message of bad input.
QString complexityArgument(const QString& given, const QString& what);

// "SIMPLE,AVERAGE,COMPLEX" into the entry's three counts, each as its box
// takes it (up to three digits and points, blanks around it dropped as the
// box drops them).
void takeActorCounts(const QString& given, const QString& what, estimation::EntryTexts* entry);

} // namespace tervox::cli
