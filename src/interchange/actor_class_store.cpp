/*
 * Reads and writes the actor classes kept per project in tmcqv_actor_class, keyed by the actor
 * name in capitals. storedActorClasses returns a map from that key to the class. storeActorClasses
 * rewrites the rows of the actors it is given, keeping a row only where the chosen class differs
 * from the stereotype class.
 */
#include "actor_class_store.h"

#include "store/sql.h"

namespace tervox::interchange {

namespace {

// Rows come in rowkey order; if a key appeared twice, the later row's class would replace the
// earlier one in the hash.
const QString kSelect = QStringLiteral("SELECT fmc_qv_actor_key, fmc_qv_actor_class FROM "
                                       "tmcqv_actor_class WHERE fmc_qv_project_id = ? "
                                       "ORDER BY rowkey");
const QString kDelete = QStringLiteral(
    "DELETE FROM tmcqv_actor_class WHERE fmc_qv_project_id = ? AND fmc_qv_actor_key = ?");
const QString kInsert = QStringLiteral(
    "INSERT INTO tmcqv_actor_class (fmc_qv_project_id, fmc_qv_actor_name, fmc_qv_actor_key, "
    "fmc_qv_actor_class) VALUES (?, ?, ?, ?)");

} // namespace

Result<QHash<QString, QString>> storedActorClasses(const QSqlDatabase& db, const QString& projectId)
{
    Result<QSqlQuery> q = runSql(db, kSelect, {projectId});
    if (!q) return q.failure();
    QHash<QString, QString> classes;
    while (q->next())
        classes.insert(q->value(0).toString(), q->value(1).toString());
    return classes;
}

Result<> storeActorClasses(const QSqlDatabase& db, const QString& projectId,
                           const QList<DerivedActor>& actors)
{
    // Both statements are prepared once, before the loop, and rerun for each actor.
    Result<Statement> remove = Statement::prepare(db, kDelete);
    if (!remove) return remove.failure();
    Result<Statement> insert = Statement::prepare(db, kInsert);
    if (!insert) return insert.failure();
    // Each actor's rows are deleted first. A class equal to the stereotype class therefore leaves
    // no row, and a different class leaves exactly one. Actors not in the list are untouched.
    for (const DerivedActor& a : actors) {
        const QString key = a.name.toUpper();
        Result<> r = remove->run({projectId, key});
        if (r && a.actorClass != a.stereotypeClass)
            r = insert->run({projectId, a.name, key, a.actorClass});
        // The first failure ends the loop and is returned; rows already changed for earlier actors
        // are not undone here.
        if (!r) return r;
    }
    return {};
}

} // namespace tervox::interchange
