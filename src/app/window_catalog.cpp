/*
 * Builds the catalogue the main window opens task windows from. Each name maps to a factory that
 * makes a new widget from the application context, together with whether that window opens
 * maximised. Nothing is constructed here: a window comes into being only when a caller gets its
 * entry through find and calls create. The names are QHash keys matched exactly, letter case
 * included, so a lookup must spell them as added, and adding a name twice would keep only the
 * later entry.
 */
#include "window_catalog.h"

#include "costing/frm_cost_estimation.h"
#include "costing/matls.h"
#include "estimation/frm_ucwts.h"
#include "estimation/frm_use_case.h"
#include "evidence/frm_actual_effort.h"
#include "evidence/frm_calibrate.h"
#include "frm_about.h"
#include "frm_companydetails.h"
#include "frm_help.h"
#include "maintenance/frm_backup.h"
#include "project/frm_addnew_project.h"
#include "project/frm_delete_project.h"
#include "reports/frm_report.h"
#include "schedule/holidays.h"
#include "schedule/schedule.h"

namespace tervox {

WindowCatalog taskWindows()
{
    WindowCatalog c;
    // Frm_About and Frm_Help take no context, so their factories ignore the argument; false opens
    // the window at its own size rather than maximised.
    c.add(QStringLiteral("Frm_About"), {[](const AppContext&) { return new Frm_About; }, false});
    c.add(QStringLiteral("Frm_Help"), {[](const AppContext&) { return new Frm_Help; }, true});
    c.add(QStringLiteral("Frm_CompanyDetails"),
          {[](const AppContext& ctx) { return new Frm_CompanyDetails(ctx); }, false});
    c.add(QStringLiteral("Frm_AddNew_Project"),
          {[](const AppContext& ctx) { return new Frm_AddNew_Project(ctx); }, true});
    c.add(QStringLiteral("frm_delete_project"),
          {[](const AppContext& ctx) { return new frm_delete_project(ctx); }, false});
    c.add(QStringLiteral("frm_backup"),
          {[](const AppContext& ctx) { return new frm_backup(ctx); }, false});
    c.add(QStringLiteral("Frm_Use_Case"),
          {[](const AppContext& ctx) { return new Frm_Use_Case(ctx); }, true});
    c.add(QStringLiteral("frm_ucwts"),
          {[](const AppContext& ctx) { return new frm_ucwts(ctx); }, true});
    c.add(QStringLiteral("Frm_Report"),
          {[](const AppContext& ctx) { return new Frm_Report(ctx); }, true});
    c.add(QStringLiteral("matls"), {[](const AppContext& ctx) { return new matls(ctx); }, true});
    c.add(QStringLiteral("frm_cost_estimation"),
          {[](const AppContext& ctx) { return new frm_cost_estimation(ctx); }, true});
    c.add(QStringLiteral("holidays"),
          {[](const AppContext& ctx) { return new holidays(ctx); }, true});
    c.add(QStringLiteral("Schedule"),
          {[](const AppContext& ctx) { return new Schedule(ctx); }, true});
    c.add(QStringLiteral("frm_calibrate"),
          {[](const AppContext& ctx) { return new frm_calibrate(ctx); }, true});
    c.add(QStringLiteral("frm_actual_effort"),
          {[](const AppContext& ctx) { return new frm_actual_effort(ctx); }, true});
    return c;
}

} // namespace tervox
