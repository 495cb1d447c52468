// The real programs judge our model files: PlantUML checks and draws every
// diagram fixture and every diagram the export writes, drawing each name we
// read from it; the KDE UML modeller loads every UML 1.x XMI fixture headless
// and names every actor, use case and package we read from it.

#include "external_programs.h"
#include "interchange/model_file.h"
#include "interchange/plantuml_writer.h"
#include "support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tervox;
using namespace tervox::interchange;
using namespace tervox::test;

namespace {

QString fixtures()
{
    return QStringLiteral(TERVOX_MODEL_FIXTURES);
}

QStringList fixturesNamed(const QString& pattern)
{
    QStringList files;
    for (const QFileInfo& f : QDir(fixtures()).entryInfoList({pattern}, QDir::Files, QDir::Name))
        files << f.absoluteFilePath();
    return files;
}

// The names of what we read from a file: actors and use cases.
QStringList namesIn(const UseCaseModel& model)
{
    QStringList names;
    for (const ModelActor& a : model.actors)
        names << a.name;
    for (const ModelUseCase& u : model.useCases)
        names << u.name;
    return names;
}

} // namespace

class TestModelPrograms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plantUmlDrawsEveryDiagramAsWeReadIt()
    {
        const QString missing = missingPlantUml();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QTemporaryDir out;
        // The fixtures, and a diagram the export wrote of a list with the
        // names a diagram finds hardest to quote.
        QStringList files = fixturesNamed(QStringLiteral("*.puml"));
        QVERIFY(files.size() >= 6);
        QList<estimation::StoredUseCase> rows;
        for (const auto& [module, name, complexity] :
             {std::tuple{"BILLING", "Create invoice", "Average"},
              std::tuple{"PAYMENTS", "Record \"partial\" payment", "Complex"},
              std::tuple{"BILLING", "Print (copy) & file", ""},
              std::tuple{"CUSTOMERS <ALL>", "Change customer", "Simple"}}) {
            estimation::StoredUseCase u;
            u.module = QString::fromUtf8(module);
            u.description = QString::fromUtf8(name);
            u.complexity = QString::fromUtf8(complexity);
            u.actorsSimple = 1;
            u.actorsComplex = 2;
            rows << u;
        }
        const QString exported = out.filePath(QStringLiteral("exported.puml"));
        put(exported, writePlantUml(rows));
        files << exported;

        const QString problem = plantUmlProblem(files, out.path());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        for (const QString& file : std::as_const(files)) {
            const UseCaseModel model = readModelFile(file);
            QVERIFY2(model.ok(), qPrintable(file + QStringLiteral(": ") + model.error));
            const QString drawn = drawnText(file, out.path());
            for (const QString& name : namesIn(model))
                QVERIFY2(drawn.contains(u'>' + name + u'<'),
                         qPrintable(QStringLiteral("%1: %2 is not drawn").arg(file, name)));
        }
    }

    void theModellerLoadsEveryUml1Fixture()
    {
        const QString missing = missingUmbrello();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        int loaded = 0;
        for (const QString& file : fixturesNamed(QStringLiteral("*.xmi"))) {
            const UseCaseModel model = readModelFile(file);
            if (!model.ok() || model.format != QLatin1String("XMI (UML 1.x)")) continue;
            QTemporaryDir out;
            QStringList names = namesIn(model);
            for (const ModelUseCase& u : model.useCases)
                if (!u.module.isEmpty() && !names.contains(u.module)) names << u.module;
            const QString problem = umbrelloProblem(file, out.path(), names);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            ++loaded;
        }
        QVERIFY(loaded >= 2);
    }
};

QTEST_GUILESS_MAIN(TestModelPrograms)
#include "test_model_programs.moc"
