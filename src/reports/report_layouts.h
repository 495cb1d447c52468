#pragma once
// The application's report layouts: the four of the estimates and costs, and
// the evidence behind one estimate. Each names the data member its
// records come from (see report_data.h) and the sections, labels, fields and
// lines it prints, at their positions in twips.

#include "report_model.h"

namespace tervox::report {

// Summary of all project estimates over the estimation summary table
// (data member Command21). The caller sets Label5 of Section4 (organisation).
Layout dataReport9();

// Summary estimate of one use case points project (Command5_Grouping).
Layout dataReport3();

// Detailed estimate of one use case points project, use cases grouped by
// module (Command9_Grouping).
Layout dataReport6();

// Cost estimation report of one project (Command28). The caller sets Label8
// (organisation) and Label12 (project name) of Section4.
Layout dataReport15();

// Estimate Evidence of one project (EvidenceProject): its figures, the
// productivity suggestion, the effort range, the sensitivity of the effort to
// each rating as a table (EvidenceFactorTable, EvidenceFactors), and the
// calibration with its methods (EvidenceMethodTable, EvidenceMethods) and
// completed projects (EvidenceProjectTable, EvidenceProjects).
Layout evidenceReport();

} // namespace tervox::report
