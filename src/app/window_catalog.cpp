#include "window_catalog.h"

#include "frm_about.h"
#include "frm_companydetails.h"
#include "frm_help.h"
#include "project/frm_addnew_project.h"
#include "sheet_placeholder.h"

namespace tervox {

WindowCatalog taskWindows()
{
    WindowCatalog c;
    c.add(QStringLiteral("Frm_About"), {[](const AppContext&) { return new Frm_About; }, false});
    c.add(QStringLiteral("Frm_Help"), {[](const AppContext&) { return new Frm_Help; }, true});
    c.add(QStringLiteral("Frm_CompanyDetails"),
          {[](const AppContext& ctx) { return new Frm_CompanyDetails(ctx); }, false});
    c.add(QStringLiteral("Frm_AddNew_Project"),
          {[](const AppContext& ctx) { return new Frm_AddNew_Project(ctx); }, true});
    c.add(QStringLiteral("Frm_Use_Case"),
          {[](const AppContext&) { return makeSheetPlaceholder(); }, true});
    return c;
}

} // namespace tervox
