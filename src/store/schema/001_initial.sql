-- Every table the application reads or writes. Each has an integer row key so
-- that "the order rows come" is insertion order, asked for with ORDER BY rowkey.

CREATE TABLE project (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_project_id VARCHAR(50),
  fmc_qv_project_name VARCHAR(50),
  fmc_qv_project_type VARCHAR(50),
  fmc_qv_project_start_date DATE,
  fmc_qv_project_end_date DATE,
  fmc_et_est_tech VARCHAR(50),
  fmc_qv_productivity DOUBLE PRECISION,
  fmc_qv_estime DOUBLE PRECISION,
  fmc_qv_pd_cost DOUBLE PRECISION,
  fmc_qv_cost1 VARCHAR(50),
  fmc_qv_cost2 VARCHAR(50),
  fmc_qv_cost3 VARCHAR(50),
  fmc_qv_cost4 VARCHAR(50),
  fmc_qv_cost5 VARCHAR(50),
  fmc_qv_cost6 VARCHAR(50),
  fmc_qv_cost7 VARCHAR(50),
  fmc_qv_cost8 VARCHAR(50),
  fmc_qv_cost9 VARCHAR(50),
  fmc_qv_cost10 VARCHAR(50),
  fmc_qv_qt1 DOUBLE PRECISION,
  fmc_qv_qt2 DOUBLE PRECISION,
  fmc_qv_qt3 DOUBLE PRECISION,
  fmc_qv_qt4 DOUBLE PRECISION,
  fmc_qv_qt5 DOUBLE PRECISION,
  fmc_qv_qt6 DOUBLE PRECISION,
  fmc_qv_qt7 DOUBLE PRECISION,
  fmc_qv_qt8 DOUBLE PRECISION,
  fmc_qv_qt9 DOUBLE PRECISION,
  fmc_qv_qt10 DOUBLE PRECISION,
  fmc_qv_utrt1 DOUBLE PRECISION,
  fmc_qv_utrt2 DOUBLE PRECISION,
  fmc_qv_utrt3 DOUBLE PRECISION,
  fmc_qv_utrt4 DOUBLE PRECISION,
  fmc_qv_utrt5 DOUBLE PRECISION,
  fmc_qv_utrt6 DOUBLE PRECISION,
  fmc_qv_utrt7 DOUBLE PRECISION,
  fmc_qv_utrt8 DOUBLE PRECISION,
  fmc_qv_utrt9 DOUBLE PRECISION,
  fmc_qv_utrt10 DOUBLE PRECISION
);

CREATE INDEX ix_project_fmc_qv_project_id ON project (fmc_qv_project_id);

CREATE INDEX ix_project_fmc_qv_project_name ON project (fmc_qv_project_name);

CREATE INDEX ix_project_fmc_et_est_tech ON project (fmc_et_est_tech);

CREATE TABLE Tmcqv_CompanyDetails (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_companyname VARCHAR(50),
  fmc_qv_address TEXT
);

CREATE TABLE tmcqv_usecase_list (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_project_id VARCHAR(50),
  fmc_qv_use_module VARCHAR(50),
  fmc_qv_Usecase_Desc VARCHAR(25),
  fmc_qv_Usecase_Type VARCHAR(20),
  fmc_qv_complexity VARCHAR(20),
  fmc_qv_actors_simple DOUBLE PRECISION,
  fmc_qv_actors_average DOUBLE PRECISION,
  fmc_qv_actors_complex DOUBLE PRECISION,
  fmc_qv_productivity VARCHAR(20)
);

CREATE INDEX ix_tmcqv_usecase_list_fmc_qv_project_id ON tmcqv_usecase_list (fmc_qv_project_id);

CREATE TABLE tmcqv_tf (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_project_id VARCHAR(50),
  fmc_qv_distri_sys DOUBLE PRECISION,
  fmc_qv_resp_adj DOUBLE PRECISION,
  fmc_qv_eue DOUBLE PRECISION,
  fmc_qv_compl_proc DOUBLE PRECISION,
  fmc_qv_reuse_code DOUBLE PRECISION,
  fmc_qv_easy_install DOUBLE PRECISION,
  fmc_qv_easy_use DOUBLE PRECISION,
  fmc_qv_portable DOUBLE PRECISION,
  fmc_qv_easy_change DOUBLE PRECISION,
  fmc_qv_concurrent DOUBLE PRECISION,
  fmc_qv_secuirity DOUBLE PRECISION,
  fmc_qv_third_parties DOUBLE PRECISION,
  fmc_qv_spl_training DOUBLE PRECISION
);

CREATE INDEX ix_tmcqv_tf_fmc_qv_project_id ON tmcqv_tf (fmc_qv_project_id);

CREATE TABLE tmcqv_ef (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_project_id VARCHAR(50),
  fmc_qv_rup DOUBLE PRECISION,
  fmc_qv_app_exp DOUBLE PRECISION,
  fmc_qv_ooe DOUBLE PRECISION,
  fmc_qv_lac DOUBLE PRECISION,
  fmc_qv_motivation DOUBLE PRECISION,
  fmc_qv_stable_req DOUBLE PRECISION,
  fmc_qv_ptw DOUBLE PRECISION,
  fmc_qv_dpl DOUBLE PRECISION
);

CREATE INDEX ix_tmcqv_ef_fmc_qv_project_id ON tmcqv_ef (fmc_qv_project_id);

CREATE TABLE Report_UseCase (
  rowkey INTEGER PRIMARY KEY,
  Project_Id VARCHAR(50),
  Actors_Simple INTEGER,
  Actors_Avg INTEGER,
  Actors_Complex INTEGER,
  UseCase_Simple INTEGER,
  UseCase_Avg INTEGER,
  UseCase_Complex INTEGER,
  Actors_UAW DOUBLE PRECISION,
  UseCase_UAW DOUBLE PRECISION,
  Total_UUCP DOUBLE PRECISION,
  Tech_Factors DOUBLE PRECISION,
  Envi_Factors DOUBLE PRECISION,
  AUCP DOUBLE PRECISION,
  Product DOUBLE PRECISION,
  Effort_Req DOUBLE PRECISION
);

CREATE INDEX ix_report_usecase_project_id ON Report_UseCase (Project_Id);

CREATE TABLE tmcqv_ucwts (
  rowkey INTEGER PRIMARY KEY,
  ucwts_tf1 VARCHAR(35), ucwts_tw1 DOUBLE PRECISION,
  ucwts_tf2 VARCHAR(35), ucwts_tw2 DOUBLE PRECISION,
  ucwts_tf3 VARCHAR(35), ucwts_tw3 DOUBLE PRECISION,
  ucwts_tf4 VARCHAR(35), ucwts_tw4 DOUBLE PRECISION,
  ucwts_tf5 VARCHAR(35), ucwts_tw5 DOUBLE PRECISION,
  ucwts_tf6 VARCHAR(35), ucwts_tw6 DOUBLE PRECISION,
  ucwts_tf7 VARCHAR(35), ucwts_tw7 DOUBLE PRECISION,
  ucwts_tf8 VARCHAR(35), ucwts_tw8 DOUBLE PRECISION,
  ucwts_tf9 VARCHAR(35), ucwts_tw9 DOUBLE PRECISION,
  ucwts_tf10 VARCHAR(35), ucwts_tw10 DOUBLE PRECISION,
  ucwts_tf11 VARCHAR(35), ucwts_tw11 DOUBLE PRECISION,
  ucwts_tf12 VARCHAR(35), ucwts_tw12 DOUBLE PRECISION,
  ucwts_tf13 VARCHAR(35), ucwts_tw13 DOUBLE PRECISION,
  ucwts_ef1 VARCHAR(35), ucwts_ew1 DOUBLE PRECISION,
  ucwts_ef2 VARCHAR(35), ucwts_ew2 DOUBLE PRECISION,
  ucwts_ef3 VARCHAR(35), ucwts_ew3 DOUBLE PRECISION,
  ucwts_ef4 VARCHAR(35), ucwts_ew4 DOUBLE PRECISION,
  ucwts_ef5 VARCHAR(35), ucwts_ew5 DOUBLE PRECISION,
  ucwts_ef6 VARCHAR(35), ucwts_ew6 DOUBLE PRECISION,
  ucwts_ef7 VARCHAR(35), ucwts_ew7 DOUBLE PRECISION,
  ucwts_ef8 VARCHAR(35), ucwts_ew8 DOUBLE PRECISION
);

CREATE TABLE schedule (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_project_id VARCHAR(50),
  fmc_qv_kickoff REAL,
  fmc_qv_reqs REAL,
  fmc_qv_design REAL,
  fmc_qv_const REAL,
  fmc_qv_test REAL,
  fmc_qv_docs REAL,
  fmc_qv_trg REAL,
  fmc_qv_close REAL,
  fmc_qv_anals DOUBLE PRECISION DEFAULT 0,
  fmc_qv_pgmrs DOUBLE PRECISION DEFAULT 0,
  fmc_qv_prj_stdt DATE,
  fmc_qv_eff_pd DOUBLE PRECISION
);

CREATE INDEX ix_schedule_fmc_qv_project_id ON schedule (fmc_qv_project_id);

CREATE TABLE tmcqv_sched_master (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_task VARCHAR(100),
  fmc_qv_percentage VARCHAR(20)
);

CREATE TABLE tmcqv_holidays (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_holiday DATE
);

CREATE INDEX ix_tmcqv_holidays_fmc_qv_holiday ON tmcqv_holidays (fmc_qv_holiday);

CREATE TABLE tmcqv_cost_items (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_cst_itm_desc VARCHAR(50),
  fmc_qv_cst_itm_utrt VARCHAR(8)
);

CREATE TABLE Report_costing (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_project_id VARCHAR(50),
  fmc_qv_cost1 VARCHAR(50),
  fmc_qv_cost2 VARCHAR(50),
  fmc_qv_cost3 VARCHAR(50),
  fmc_qv_cost4 VARCHAR(50),
  fmc_qv_cost5 VARCHAR(50),
  fmc_qv_cost6 VARCHAR(50),
  fmc_qv_cost7 VARCHAR(50),
  fmc_qv_cost8 VARCHAR(50),
  fmc_qv_cost9 VARCHAR(50),
  fmc_qv_cost10 VARCHAR(50),
  fmc_qv_utrt1 DOUBLE PRECISION,
  fmc_qv_utrt2 DOUBLE PRECISION,
  fmc_qv_utrt3 DOUBLE PRECISION,
  fmc_qv_utrt4 DOUBLE PRECISION,
  fmc_qv_utrt5 DOUBLE PRECISION,
  fmc_qv_utrt6 DOUBLE PRECISION,
  fmc_qv_utrt7 DOUBLE PRECISION,
  fmc_qv_utrt8 DOUBLE PRECISION,
  fmc_qv_utrt9 DOUBLE PRECISION,
  fmc_qv_utrt10 DOUBLE PRECISION,
  fmc_qv_qt1 DOUBLE PRECISION,
  fmc_qv_qt2 DOUBLE PRECISION,
  fmc_qv_qt3 DOUBLE PRECISION,
  fmc_qv_qt4 DOUBLE PRECISION,
  fmc_qv_qt5 DOUBLE PRECISION,
  fmc_qv_qt6 DOUBLE PRECISION,
  fmc_qv_qt7 DOUBLE PRECISION,
  fmc_qv_qt8 DOUBLE PRECISION,
  fmc_qv_qt9 DOUBLE PRECISION,
  fmc_qv_qt10 DOUBLE PRECISION,
  fmc_qv_amt1 DOUBLE PRECISION,
  fmc_qv_amt2 DOUBLE PRECISION,
  fmc_qv_amt3 DOUBLE PRECISION,
  fmc_qv_amt4 DOUBLE PRECISION,
  fmc_qv_amt5 DOUBLE PRECISION,
  fmc_qv_amt6 DOUBLE PRECISION,
  fmc_qv_amt7 DOUBLE PRECISION,
  fmc_qv_amt8 DOUBLE PRECISION,
  fmc_qv_amt9 DOUBLE PRECISION,
  fmc_qv_amt10 DOUBLE PRECISION,
  fmc_qv_pd_cost DOUBLE PRECISION,
  fmc_qv_estime DOUBLE PRECISION,
  fmc_qv_eff_cost DOUBLE PRECISION,
  fmc_qv_tot_cost DOUBLE PRECISION
);

CREATE TABLE Report_EstimationData (
  rowkey INTEGER PRIMARY KEY,
  fmcqv_prjid VARCHAR(50),
  fmcqv_prjname VARCHAR(50),
  fmcqv_tech VARCHAR(50),
  fmcqv_size DOUBLE PRECISION,
  fmcqv_pd DOUBLE PRECISION
);

CREATE INDEX ix_report_estimationdata_fmcqv_prjname ON Report_EstimationData (fmcqv_prjname);

CREATE TABLE Report_fpa2 (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_projid VARCHAR(50),
  fmc_qv_etrs INTEGER,
  fmc_qv_idets INTEGER,
  fmc_qv_odets INTEGER,
  fmc_qv_prod DOUBLE PRECISION,
  fmc_qv_tcaf REAL,
  fmc_qv_fpi REAL,
  fmc_qv_pd DOUBLE PRECISION
);

-- Result and input tables of the sibling estimation tools that share the file: read only here.

CREATE TABLE Report_FP (
  rowkey INTEGER PRIMARY KEY,
  ProjectId VARCHAR(50),
  T_AdjFP DOUBLE PRECISION,
  PerDays DOUBLE PRECISION
);

CREATE INDEX ix_report_fp_projectid ON Report_FP (ProjectId);

CREATE TABLE Report_ObjectPoints (
  rowkey INTEGER PRIMARY KEY,
  projectid VARCHAR(50),
  TotalObjectPoints DOUBLE PRECISION,
  EffortPerMonth DOUBLE PRECISION
);

CREATE INDEX ix_report_objectpoints_projectid ON Report_ObjectPoints (projectid);

CREATE TABLE Report_TaskEstimator (
  rowkey INTEGER PRIMARY KEY,
  Project_ID VARCHAR(50),
  effort DOUBLE PRECISION
);

CREATE INDEX ix_report_taskestimator_project_id ON Report_TaskEstimator (Project_ID);

CREATE TABLE Tmcqv_loc (
  rowkey INTEGER PRIMARY KEY,
  Projid VARCHAR(50),
  fmc_qv_exp_loc DOUBLE PRECISION
);

CREATE INDEX ix_tmcqv_loc_projid ON Tmcqv_loc (Projid);

CREATE TABLE Tmcqv_cocomo1 (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_prjno VARCHAR(50),
  fmc_qv_effort DOUBLE PRECISION,
  fmc_qv_loc DOUBLE PRECISION
);

CREATE INDEX ix_tmcqv_cocomo1_fmc_qv_prjno ON Tmcqv_cocomo1 (fmc_qv_prjno);

CREATE TABLE tmcqv_fpamk2 (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_proj_id VARCHAR(50),
  fmc_qv_etr1 VARCHAR(50),
  fmc_qv_etr2 VARCHAR(50),
  fmc_qv_etr3 VARCHAR(50),
  fmc_qv_etr4 VARCHAR(50),
  fmc_qv_etr5 VARCHAR(50),
  fmc_qv_etr6 VARCHAR(50),
  fmc_qv_etr7 VARCHAR(50),
  fmc_qv_etr8 VARCHAR(50),
  fmc_qv_etr9 VARCHAR(50),
  fmc_qv_etr10 VARCHAR(50),
  fmc_qv_idets VARCHAR(20),
  fmc_qv_odets VARCHAR(20)
);

CREATE INDEX ix_tmcqv_fpamk2_fmc_qv_proj_id ON tmcqv_fpamk2 (fmc_qv_proj_id);

CREATE TABLE tmcqv_tcaf (
  rowkey INTEGER PRIMARY KEY,
  fmc_qv_projectid VARCHAR(50),
  fmc_qv_data_comm VARCHAR(20),
  fmc_qv_distri_data_proc VARCHAR(20),
  fmc_qv_performance VARCHAR(20),
  fmc_qv_trans_rate VARCHAR(20),
  fmc_qv_config VARCHAR(20),
  fmc_qv_old VARCHAR(20),
  fmc_qv_eue VARCHAR(20),
  fmc_qv_ou VARCHAR(20),
  fmc_qv_complex_proc VARCHAR(20),
  fmc_qv_reuse VARCHAR(20),
  fmc_qv_inst_ease VARCHAR(20),
  fmc_qv_ops_ease VARCHAR(20),
  fmc_qv_multi_sites VARCHAR(20),
  fmc_qv_facil_chng VARCHAR(20),
  fmc_qv_security VARCHAR(20),
  fmc_qv_docs VARCHAR(20),
  fmc_qv_third VARCHAR(20),
  fmc_qv_usr_defs VARCHAR(20),
  fmc_qv_other_apps VARCHAR(20),
  fmc_qv_trg_needs VARCHAR(20)
);

CREATE INDEX ix_tmcqv_tcaf_fmc_qv_projectid ON tmcqv_tcaf (fmc_qv_projectid);
