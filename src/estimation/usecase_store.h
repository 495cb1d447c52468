#pragma once
// The tables behind the estimation sheet: a project's use cases
// (tmcqv_usecase_list) and its summary row (Report_UseCase). Single
// statements with every value bound; rows come in the order they were added.
// The project list and look-ups by name are the project directory's
// (store/project_directory.h).

#include "store/result.h"
#include "ucp.h"

#include <QSet>
#include <QSqlDatabase>
#include <optional>

namespace tervox::estimation {

// One row of the use case list.
struct StoredUseCase {
    qint64 rowkey = 0;
    QString module;
    QString description;
    QString type;
    QString complexity;
    double actorsSimple = 0;
    double actorsAverage = 0;
    double actorsComplex = 0;
    QString productivity;
    // The same use case with the same values as when it was read.
    bool operator==(const StoredUseCase&) const = default;
};

// What is written when a use case is stored from the entry boxes.
struct UseCaseFields {
    QString module; // already upper-cased
    QString description;
    QString complexity;
    double actorsSimple = 0;
    double actorsAverage = 0;
    double actorsComplex = 0;
};

// The project's distinct non-empty module names, by first appearance.
Result<QStringList> moduleNames(const QSqlDatabase& db, const QString& projectId);

// Whether the project has a use case of this name, letter case aside (the
// capitals compared, as on every engine), other than the row `exceptRowkey`
// (the one being changed; 0 for none). Stops at the first one found.
Result<bool> useCaseNameTaken(const QSqlDatabase& db, const QString& projectId,
                              const QString& name, qint64 exceptRowkey = 0);

// The project's use case names in capitals: a name is taken when its
// capitals are among them. Read once for a run of checks (an import).
class UseCaseNames {
public:
    static Result<UseCaseNames> read(const QSqlDatabase& db, const QString& projectId);
    bool contains(const QString& name) const { return upper_.contains(name.toUpper()); }
    void add(const QString& name) { upper_.insert(name.toUpper()); }

private:
    QSet<QString> upper_;
};

// Every use case of the project, in list order.
Result<QList<StoredUseCase>> useCases(const QSqlDatabase& db, const QString& projectId);
// The use case at list position `position` (1 for the first); none past the end.
Result<std::optional<StoredUseCase>> useCaseAt(const QSqlDatabase& db, const QString& projectId,
                                               qint64 position);
Result<> insertUseCase(const QSqlDatabase& db, const QString& projectId,
                       const UseCaseFields& fields);
// Changes the use case read as `loaded`; its type becomes "Usecase". False,
// with nothing written, when the row is no longer as it was read (another
// user changed or deleted it meanwhile).
Result<bool> updateUseCase(const QSqlDatabase& db, const StoredUseCase& loaded,
                           const UseCaseFields& fields);
// Deletes the use case read as `loaded`; false as above.
Result<bool> deleteUseCase(const QSqlDatabase& db, const StoredUseCase& loaded);
// Writes the productivity text into every use case of the project.
Result<> setUseCaseProductivity(const QSqlDatabase& db, const QString& projectId,
                                const QString& productivity);
// The six totals by aggregates over the project's use cases.
Result<ucp::Totals> countTotals(const QSqlDatabase& db, const QString& projectId);

// The stored summary row's columns, as values.
struct SummaryValues {
    qint64 actorsSimple = 0, actorsAverage = 0, actorsComplex = 0;
    qint64 useCasesSimple = 0, useCasesAverage = 0, useCasesComplex = 0;
    double uaw = 0, uucw = 0, uucp = 0, tcf = 0, ef = 0, aucp = 0, product = 0, effort = 0;
};
// The values the sheet stores for the texts it shows: each column is the
// value of its box's text; the effort is 0 when none was computed.
SummaryValues summaryValuesOf(const ucp::Totals& totals, const ucp::Figures& figures,
                              const QString& productivity);

// The productivity of the project's first summary row; none when it has no row.
Result<std::optional<double>> summaryProduct(const QSqlDatabase& db, const QString& projectId);
// Sets every column of the project's first summary row, adding the row when
// the project has none.
Result<> writeSummary(const QSqlDatabase& db, const QString& projectId,
                      const SummaryValues& values);
// Sets the productivity of every summary row of the project.
Result<> setSummaryProduct(const QSqlDatabase& db, const QString& projectId, double product);

} // namespace tervox::estimation
