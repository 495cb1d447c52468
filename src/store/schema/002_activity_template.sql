-- The activity template of the detailed schedule: 54 activities in order.
-- Row 1 is the kick-off and row 54 the close-out (they take the durations of
-- the kick-off and close-out phases). Rows 2-28 are the analysts' chain
-- (requirements, then design), rows 29-50 the programmers' chain
-- (construction, then testing), rows 51-53 the analysts' work that runs side
-- by side at the end. Each percentage is the activity's share of the
-- requirements-analysis duration: rows 2-14 add up to 100 (requirements),
-- rows 15-28 to 167 (design takes 0.25 of the effort against 0.15), rows
-- 29-50 to 350 (construction and testing with about twice as many
-- programmers as analysts).

INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (1, 'Project kick-off meeting', '0');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (2, 'Study the existing system and documents', '8');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (3, 'Identify stakeholders and user groups', '4');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (4, 'Stakeholder interviews and workshops', '14');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (5, 'Define the actors', '4');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (6, 'Identify the use cases', '8');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (7, 'Write the use case specifications', '16');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (8, 'Record business rules and glossary', '5');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (9, 'Define non-functional requirements', '6');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (10, 'Prepare the requirements specification', '12');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (11, 'Review the requirements with users', '8');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (12, 'Requirements sign-off', '3');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (13, 'Prepare acceptance criteria', '6');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (14, 'Baseline requirements and traceability matrix', '6');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (15, 'Define the system architecture', '20');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (16, 'Select the technical platform and tools', '6');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (17, 'Design the domain model', '16');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (18, 'Design the database', '16');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (19, 'Design the user interface and navigation', '16');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (20, 'Prototype the key screens', '14');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (21, 'Review the prototype with users', '7');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (22, 'Design interfaces to external systems', '10');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (23, 'Design security and access control', '8');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (24, 'Design reports and outputs', '8');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (25, 'Write the detailed design specifications', '22');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (26, 'Prepare the system test plan', '10');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (27, 'Design review', '10');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (28, 'Design sign-off', '4');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (29, 'Set up the development environment', '8');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (30, 'Set up version control and the build', '5');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (31, 'Create the database schema', '12');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (32, 'Develop the data access layer', '20');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (33, 'Develop the business logic', '40');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (34, 'Develop the user interface screens', '40');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (35, 'Develop the reports', '16');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (36, 'Develop interfaces to external systems', '16');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (37, 'Implement security and access control', '10');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (38, 'Code reviews', '12');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (39, 'Unit testing', '24');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (40, 'Fix unit test defects', '12');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (41, 'Prepare test data', '8');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (42, 'Integration build', '6');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (43, 'Integration testing', '24');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (44, 'Functional system testing', '36');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (45, 'Performance and security testing', '14');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (46, 'Fix system test defects', '20');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (47, 'Regression testing', '12');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (48, 'Prepare the release package', '6');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (49, 'Install in the acceptance environment', '5');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (50, 'Release readiness review', '4');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (51, 'Write the user documentation', '20');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (52, 'Prepare training material and train users', '25');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (53, 'Support user acceptance testing', '30');
INSERT INTO tmcqv_sched_master (rowkey, fmc_qv_task, fmc_qv_percentage) VALUES (54, 'Project close-out and handover', '0');
