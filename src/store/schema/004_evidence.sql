-- Evidence for estimates: the actual effort of completed projects of this
-- database (one row per project; storing again replaces it) and the history
-- of projects estimated elsewhere, imported from CSV files (one row per
-- name, matched without regard to case through its folded key). Neither
-- changes the shared project table.

CREATE TABLE tmcqv_actuals (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_project_id VARCHAR(50) NOT NULL UNIQUE,
  fmc_qv_actual_days DOUBLE PRECISION NOT NULL,
  fmc_qv_completed DATE,
  fmc_qv_note VARCHAR(255)
);

CREATE TABLE tmcqv_history (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_name VARCHAR(100) NOT NULL,
  fmc_qv_name_key VARCHAR(100) NOT NULL UNIQUE,
  fmc_qv_project_type VARCHAR(50),
  fmc_qv_aucp DOUBLE PRECISION NOT NULL,
  fmc_qv_actual_days DOUBLE PRECISION NOT NULL,
  fmc_qv_completed DATE
);
