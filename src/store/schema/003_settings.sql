-- Application settings as key/value rows: the working hours of a person day
-- (for productivities quoted in hours per use case point) and how many daily
-- snapshots of the database are kept.

CREATE TABLE tmcqv_settings (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_key VARCHAR(50) NOT NULL UNIQUE,
  fmc_qv_value VARCHAR(255)
);

INSERT INTO tmcqv_settings (fmc_qv_key, fmc_qv_value) VALUES ('hours_per_day', '8');
INSERT INTO tmcqv_settings (fmc_qv_key, fmc_qv_value) VALUES ('snapshots_kept', '7');
