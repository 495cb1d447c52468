#pragma once
// The estimation sheet's input checks, without widgets: what the sheet checks
// before it stores a use case, a factor sheet or the productivity, in the
// order it checks, with the words it shows and the field it sends the user to.
// The sheet and the command line both ask these, so they refuse alike.

#include "factor_store.h"
#include "usecase_store.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace tervox::estimation {

inline const QString kModuleTooLong = QStringLiteral("max 50 characters only!");
inline const QString kModuleBlank = QStringLiteral("Module Name Should not be blank");
inline const QString kNameBlank = QStringLiteral("Use Case Name Should not be blank");
inline const QString kAllActorsZero = QStringLiteral("All actors can not be zero");
inline const QString kWholeActors = QStringLiteral("Only Integers allowed for Actors");
inline const QString kNameTaken = QStringLiteral("Use Case Name Already exists");
inline const QString kProductivityZero = QStringLiteral("Productivity can not be zero!!");
inline const QString kProductivityNumber =
    QStringLiteral("Please enter the productivity as a number: decimals such as 2.5 are allowed");
// A save on the sheet while no project is chosen (the project list is empty).
inline const QString kChooseProject =
    QStringLiteral("Please choose a project first: register one with File, New Project");
// Longest module name, counted after trimming.
constexpr int kModuleLength = 50;
// What the entry boxes let a user type: the use case name 25 characters, each
// actor count 3 characters of digits and points.
constexpr int kUseCaseNameLength = 25;
constexpr int kActorCountLength = 3;

// Whether a count is what its box lets through (digits and points, at most
// kActorCountLength of them). Text from outside the sheet (the command line,
// files) is held to the same.
bool fitsActorCountBox(const QString& count);

// The entry fields a check can point at.
enum class EntryField { Module, Name, ActorsSimple, ActorsAverage, ActorsComplex };

// A use case as typed into the entry fields.
struct EntryTexts {
    QString module;
    QString name;
    QString actorsSimple;
    QString actorsAverage;
    QString actorsComplex;
};

// A refused entry: the message, the field that gets the focus, whether that
// field is emptied (a name already taken) or its text selected (a module too long).
struct EntryProblem {
    QString message;
    EntryField field = EntryField::Module;
    bool emptied = false;
    bool selected = false;
    bool operator==(const EntryProblem&) const = default;
};

// The module check made at every key typed into the module field.
std::optional<EntryProblem> moduleLengthProblem(const QString& module);

// The checks of the entry's own texts, in order; none when all pass.
std::optional<EntryProblem> entryProblem(const EntryTexts& entry);
// The checks of the three actor counts alone (the last of entryProblem's), for
// use cases without a module or name (figures worked out, nothing stored).
std::optional<EntryProblem> actorCountsProblem(const EntryTexts& entry);

// The same, then for a new use case (`adding`) the duplicate check: a name
// that, trimmed and upper-cased, equals a stored name of the project
// upper-cased. The names are read from the database unless `known` holds
// them already (a run of checks).
Result<std::optional<EntryProblem>> checkEntry(const QSqlDatabase& db, const QString& projectId,
                                               const EntryTexts& entry, bool adding,
                                               UseCaseNames* known = nullptr);

// A factor sheet refused on save: the message and the row (from 0) whose
// rating box gets the focus.
struct RatingSaveProblem {
    QString message;
    int row = 0;
    bool operator==(const RatingSaveProblem&) const = default;
};
// A rating whose whole number is 6 or more refuses the save. The technical
// sheet sends the user to its first box whichever row failed, the
// environmental one to the row that failed.
std::optional<RatingSaveProblem> ratingSaveProblem(FactorKind kind, const QStringList& ratings);

// The check made when the user leaves the productivity field: empty when the
// text is accepted, else the message.
QString productivityProblem(const QString& productivity);
// The check "Save project" makes: empty when accepted, else the message.
QString saveProjectProblem(const QString& productivity);

} // namespace tervox::estimation
