#pragma once
// "Print Cost Report": the stored costing of one project in the cost
// estimation report's preview window.

#include "common/app_context.h"
#include "store/con_class.h"

#include <QString>

class QWidget;

namespace tervox {

// Prints the cost report of `projectName` through the caller's connection
// `con`: refreshes the estimation summary, rewrites Report_costing from the
// project's saved costing (never from unsaved edits) and shows the report,
// headed by the organisation and project names, in its preview window over
// `parent`. An empty name shows "No project selected" and returns false, so
// the caller can put the focus on its project list; an unknown name shows
// "Wrong Project Name" and returns false.
// `rebuilt`: the summary was rebuilt just before (by a SummaryRebuildTask),
// so only what changed since is brought up to date.
bool costreport_print(const AppContext& ctx, ConClass& con, const QString& projectName,
                      QWidget* parent, bool rebuilt = false);

} // namespace tervox
