-- Projects and summary rows are also found by name without regard to letter
-- case (the costing window's list and its report): the engine finds the
-- candidates by the upper-case name, the program compares them.
CREATE INDEX ix_project_upper_name ON project (upper(fmc_qv_project_name));

CREATE INDEX ix_report_estimationdata_upper_prjname ON Report_EstimationData (upper(fmcqv_prjname));
