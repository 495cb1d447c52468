-- News of stored changes for the other programs working on the same database
-- file: each write that announces a change also leaves it here, inside its
-- own transaction, and every program that shows data watches the file for
-- commits of others and reads what they announced. Only the last rows are
-- kept. A server carries the same news as notifications instead.

CREATE TABLE tmcqv_news (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_topic VARCHAR(20) NOT NULL,
  fmc_qv_key VARCHAR(255),
  fmc_qv_origin VARCHAR(100) NOT NULL
);
