#pragma once
// The one-row table of the organisation that makes the estimates; its name
// heads every report.

#include <QSqlDatabase>
#include <QString>

namespace tervox {

struct Organisation {
    QString name;
    QString address;
    bool stored = false; // false when the table has no row
};

// The first stored row; `error` set when the query fails.
Organisation loadOrganisation(QSqlDatabase db, QString* error);

// Longest organisation name the window's box takes.
inline constexpr int kOrganisationNameLength = 50;

// The check before saving: the message to show, empty when the name will do
// (a name of blanks is kept as typed).
QString check_organisation(const QString& name);

// Replaces the stored row in one transaction, so a failed save never leaves
// the table empty. Returns the engine's text on failure.
QString saveOrganisation(QSqlDatabase db, const QString& name, const QString& address);

} // namespace tervox
