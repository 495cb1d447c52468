// tervox-cli organisation set | show: the organisation whose name heads
// every report, kept as "Maintain Organizational Details" keeps it.

#include "cli_command.h"
#include "store/con_class.h"
#include "store/organisation.h"

#include <QJsonObject>

namespace tervox::cli {
namespace {

// JSON keeps the address as one string with its line breaks. Text mode splits it and labels only
// the first line, so "A\nB" gives the rows ("address", "A") and ("", "B"). An empty address still
// gives one "address" row with an empty value.
void printOrganisation(const Context& ctx, const Organisation& org)
{
    if (ctx.json) {
        ctx.printJson(QJsonObject{{QStringLiteral("name"), org.name},
                                  {QStringLiteral("address"), org.address}});
        return;
    }
    QList<QPair<QString, QString>> rows{{QStringLiteral("name"), org.name}};
    const QStringList lines = org.address.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        rows.append({i == 0 ? QStringLiteral("address") : QString(), lines.at(i)});
    ctx.out << aligned(rows);
}

// All checks run before the database is opened, so a refused name never reaches saveOrganisation.
int runSet(Context& ctx)
{
    const QString name = ctx.value(QStringLiteral("name"));
    // Lines of the address as given, "\n" standing for a line break.
    const QString address =
        ctx.value(QStringLiteral("address")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    // check_organisation's message comes first, and the length limit is tested only when it found
    // nothing. The address is not checked here.
    const QString problem = check_organisation(name);
    if (!problem.isEmpty()) throw UsageError(problem);
    if (name.size() > kOrganisationNameLength)
        throw UsageError(
            QStringLiteral("--name takes at most %1 characters").arg(kOrganisationNameLength));
    const auto con = openDatabase(ctx);
    checkDatabase(saveOrganisation(con->cn(), name, address));
    // The output shows the values as given, not as read back from the database.
    printOrganisation(ctx, {name, address, true});
    return 0;
}

// Loads the stored organisation and prints it in the same form that set uses.
int runShow(Context& ctx)
{
    const auto con = openDatabase(ctx);
    const Organisation org = checked(loadOrganisation(con->cn()));
    printOrganisation(ctx, org);
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("organisation set"),
    .summary = QStringLiteral("save the organisation's name (it heads every report) and address"),
    .options = {{QStringLiteral("name"), QStringLiteral("NAME"),
                 QStringLiteral("the organisation's name, at most 50 characters"), true, false,
                 Entered::Name},
                {QStringLiteral("address"), QStringLiteral("TEXT"),
                 QStringLiteral("its postal address, \\n between lines (default: none)"), false,
                 false, Entered::Lines}},
    .run = runSet,
});

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("organisation show"),
    .summary = QStringLiteral("the organisation's name and address"),
    .run = runShow,
});

} // namespace tervox::cli
