#pragma once
// The application's report layouts: the four of the estimates and costs, and
// the evidence behind one estimate. Each names the data member its
// records come from (see report_data.h) and the sections, labels, fields and
// lines it prints, at their positions in twips.

#include "report_model.h"

namespace tervox::report {

// A label of a layout that its caller fills in: the organisation's name, the
// project's name.
struct LabelSlot {
    const char* section;
    const char* label;
};
// Writes `text` into the slot's label; false when the layout has no such label.
bool fillSlot(Layout& layout, const LabelSlot& slot, const QString& text);

// Summary of all project estimates over the estimation summary table
// (data member Command21).
Layout allProjectsSummaryLayout();
inline constexpr LabelSlot kSummaryOrganisation{"Section4", "Label5"};

// Summary estimate of one use case points project (Command5_Grouping).
Layout projectSummaryLayout();

// Detailed estimate of one use case points project, use cases grouped by
// module (Command9_Grouping).
Layout projectDetailLayout();

// Cost estimation report of one project (Command28).
Layout costReportLayout();
inline constexpr LabelSlot kCostOrganisation{"Section4", "Label8"};
inline constexpr LabelSlot kCostProjectName{"Section4", "Label12"};

// Estimate Evidence of one project (EvidenceProject): its figures, the
// productivity suggestion, the effort range, the sensitivity of the effort to
// each rating as a table (EvidenceFactorTable, EvidenceFactors), and the
// calibration with its methods (EvidenceMethodTable, EvidenceMethods) and
// completed projects (EvidenceProjectTable, EvidenceProjects).
Layout evidenceLayout();

} // namespace tervox::report
