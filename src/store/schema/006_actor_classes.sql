-- The class an estimator chose for an actor of a use case model, per
-- project, so that the next import of the same model counts the actor the
-- same way. Matched by the actor's name in capitals (fmc_qv_actor_key). Only
-- choices that differ from what the actor's stereotype gives are kept.

CREATE TABLE tmcqv_actor_class (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_project_id VARCHAR(50) NOT NULL,
  fmc_qv_actor_name VARCHAR(255) NOT NULL,
  fmc_qv_actor_key VARCHAR(255) NOT NULL,
  fmc_qv_actor_class VARCHAR(10) NOT NULL,
  UNIQUE (fmc_qv_project_id, fmc_qv_actor_key)
);
