#pragma once
// The project register as every window reads it: the few named ways a
// project list is made and a project is found. Letter case is compared here,
// in the program (capitals by Unicode's upper-case mapping), never by the
// engine, so that both engines and every server locale agree.

#include "result.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace tervox::projects {

// Two texts are the same name without regard to letter case when their
// capitals are equal.
bool sameIgnoringCase(const QString& a, const QString& b);
// The capitals of a name: equal for names that are the same without regard
// to letter case, so names can be matched by it as a key.
QString caseKey(const QString& name);

struct Project {
    qint64 rowkey = 0;
    QString id;
    QString name;
    QString type;
    QString technique;
    QDate start; // invalid when none is stored
    QDate end;
    QVariant estime;       // fmc_qv_estime as stored (null when empty)
    QVariant productivity; // fmc_qv_productivity as stored
    bool hasName = true;   // false for a row without a name
};

// The rules of the project lists.
enum class Names {
    // Every row's name in the order the projects were registered, as it is.
    AsRegistered,
    // Each name once, in the order it was first registered; rows without a
    // name are left out.
    Distinct,
    // The same, with names that differ only in letter case counted once.
    DistinctIgnoringCase,
    // Each name once, sorted without regard to letter case (names equal
    // that way, by their characters).
    Alphabetical,
};
Result<QStringList> names(const QSqlDatabase& db, Names rule);

// The Distinct names of the projects whose technique is exactly `technique`.
Result<QStringList> namesOfTechnique(const QSqlDatabase& db, const QString& technique);

// The first registered project of exactly this name.
Result<std::optional<Project>> byName(const QSqlDatabase& db, const QString& name);
// The first registered project whose name equals `name` without regard to
// letter case.
Result<std::optional<Project>> byNameIgnoringCase(const QSqlDatabase& db, const QString& name);
// The first registered project with exactly this identifier.
Result<std::optional<Project>> byId(const QSqlDatabase& db, const QString& id);

// Every project in the order registered.
Result<QList<Project>> all(const QSqlDatabase& db);

// Whether a stored identifier equals `id` without regard to letter case.
Result<bool> idTaken(const QSqlDatabase& db, const QString& id);
// Whether a stored name, without surrounding blanks, equals `name` without
// regard to letter case.
Result<bool> nameTaken(const QSqlDatabase& db, const QString& name);

// Adds a registration: identifier, name, type, the two dates and the
// technique; every other column stays empty.
Result<> add(const QSqlDatabase& db, const Project& project);

} // namespace tervox::projects
