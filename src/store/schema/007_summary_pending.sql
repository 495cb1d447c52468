-- Projects whose estimate changed since the estimation summary last took
-- them in. A write that changes what a project's summary row holds (its use
-- case figures, a new registration) notes the project here in its own
-- transaction; whoever reads the summary next brings just those rows up to
-- date, and a full rebuild takes every project in and empties the table.

CREATE TABLE tmcqv_summary_pending (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_project_id VARCHAR(50) NOT NULL UNIQUE
);

-- A project's rows are found by its identifier, compared as the summary
-- compares keys (letter case aside), in the summary and in every table the
-- summary gathers figures from.
CREATE INDEX ix_project_upper_id ON project (upper(fmc_qv_project_id));

CREATE INDEX ix_report_estimationdata_upper_prjid ON Report_EstimationData (upper(fmcqv_prjid));

CREATE INDEX ix_report_usecase_upper_id ON Report_UseCase (upper(Project_Id));

CREATE INDEX ix_report_fp_upper_id ON Report_FP (upper(ProjectId));

CREATE INDEX ix_report_objectpoints_upper_id ON Report_ObjectPoints (upper(projectid));

CREATE INDEX ix_report_taskestimator_upper_id ON Report_TaskEstimator (upper(Project_ID));

CREATE INDEX ix_tmcqv_loc_upper_id ON Tmcqv_loc (upper(Projid));

CREATE INDEX ix_tmcqv_cocomo1_upper_id ON Tmcqv_cocomo1 (upper(fmc_qv_prjno));
