-- A holiday's name, such as an imported calendar event's summary; empty for
-- holidays added by date alone.

ALTER TABLE tmcqv_holidays ADD COLUMN fmc_qv_holiday_desc VARCHAR(100);

-- A new use case's name is checked against the project's names in upper
-- case; this index makes that one lookup instead of a pass over the list, so
-- an import that checks thousands of rows stays quick.
CREATE INDEX ix_tmcqv_usecase_list_upper_desc ON tmcqv_usecase_list (fmc_qv_project_id, upper(fmc_qv_Usecase_Desc));
