// Numbers with blanks around them through every way a number enters the
// command line (options, values inside lists, files): a text the number check
// takes is read as the number it shows, the same as without the blanks, or
// it is refused whole. A no-break space once passed the check and was read
// as 0 (`schedule --effort $'\u00a040'` printed a plan for no effort).

#include "support/process_run.h"
#include "support/test_env.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tervox::test;

namespace {

const QString kProject = QStringLiteral("Billing System");

// The blanks a copy from a document or a spreadsheet brings.
const QList<QPair<const char*, QString>> kBlanked = {
    {"a no-break space before", QStringLiteral("\u00a0%1")},
    {"a vertical tab before", QStringLiteral("\v%1")},
    {"a no-break space after", QStringLiteral("%1\u00a0")},
    {"an em space before and an ideographic space after", QStringLiteral("\u2003%1\u3000")},
};

struct Outcome {
    int status = -1;
    QString out;  // what the command printed
    QString err;  // its message
    QString seen; // what the showing command printed afterwards
};

// On a fresh copy of the sample: the command with `number` put for %1 (in
// its arguments, or in the file it reads, put for %file), then `show`.
Outcome runWith(const QStringList& command, const QString& file, const QStringList& show,
                const QString& number)
{
    TestDataFolder data;
    auto cli = [&](const QStringList& args) {
        return runProcess(QStringLiteral(TERVOX_CLI), QStringList{"--data-dir", data.path()} + args,
                          utf8Environment());
    };
    const ProcessRun demo = cli({"demo"});
    if (demo.status != 0) qFatal("demo failed: %s", qPrintable(demo.err));
    const QString path = data.filePath(QStringLiteral("input.csv"));
    if (!file.isEmpty()) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        f.write(QString(file).replace(QStringLiteral("%1"), number).toUtf8());
    }
    QStringList args;
    for (const QString& a : command)
        args << (a == QStringLiteral("%file") ? path
                                              : QString(a).replace(QStringLiteral("%1"), number));
    const ProcessRun r = cli(args);
    Outcome o{r.status, r.out, r.err, {}};
    if (!show.isEmpty()) o.seen = cli(show).out;
    return o;
}

} // namespace

class TestNumberEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blanksAroundANumber_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("show");
        QTest::addColumn<QString>("number");
        // Whether the path takes the blanks (its check trims them) or refuses
        // the text (it takes digits only, as the window's box does, or one
        // digit per rating).
        QTest::addColumn<bool>("taken");
        struct Path {
            const char* name;
            QStringList command;
            QString file;
            QStringList show;
            QString number;
            bool taken;
        };
        const QStringList plan{"--analysts", "1", "--programmers", "2", "--start", "2026-01-05"};
        // clang-format off
        const QList<Path> paths = {
            {"schedule --effort", QStringList{"schedule", "--effort", "%1"} + plan, {}, {}, "40", true},
            {"schedule --efforts", QStringList{"schedule", "--effort", "10", "--efforts", "3,%1,2,4,2,0,5,5"} + plan, {}, {}, "2", true},
            {"project schedule --efforts", QStringList{"project", "schedule", "--project", kProject, "--efforts", "3,%1,2,4,2,0,5,5"} + plan, {}, {"--json", "project", "list"}, "2", true},
            {"ucp --productivity", {"ucp", "--use-case", "Average,1,0,0", "--productivity", "%1"}, {}, {}, "0.5", true},
            {"ucp --use-case actor counts", {"ucp", "--use-case", "Average,%1,0,0"}, {}, {}, "2", true},
            {"rate --tf", {"rate", "--project", kProject, "--tf", "%1,3,3,3,3,3,3,3,3,3,3,3,3"}, {}, {"estimate", "--project", kProject}, "5", false},
            {"actual --effort", {"actual", "--project", kProject, "--effort", "%1"}, {}, {"--json", "calibrate"}, "40", true},
            {"cost-item add --rate", {"cost-item", "add", "--description", "Disk", "--rate", "%1"}, {}, {"cost-item", "list"}, "40", false},
            {"costing set --cost-per-day", {"costing", "set", "--project", kProject, "--cost-per-day", "%1"}, {}, {"costing", "show", "--project", kProject}, "40", false},
            {"costing set --item quantity", {"costing", "set", "--project", kProject, "--cost-per-day", "400", "--item", "Travel,%1"}, {}, {"costing", "show", "--project", kProject}, "4", false},
            {"use-case add --actors", {"use-case", "add", "--project", kProject, "--module", "M", "--name", "N", "--complexity", "Simple", "--actors", "%1,0,0"}, {}, {"use-case", "list", "--project", kProject}, "2", true},
            {"an actor count in a use case file", {"import-use-cases", "--project", kProject, "%file"}, "module,use case,complexity,simple actors,average actors,complex actors\nM,Imported,Simple,%1,0,0\n", {"use-case", "list", "--project", kProject}, "2", false},
            {"an effort in a history file", {"history", "import", "%file"}, "name,aucp,actual_days\nOld,%1,80\n", {"--json", "calibrate"}, "40", true},
            {"a productivity, whose box takes digits only", {"productivity", "--project", kProject, "%1"}, {}, {"estimate", "--project", kProject}, "0.5", false},
            {"schedule --analysts, whose box takes digits only", {"schedule", "--effort", "10", "--analysts", "%1", "--programmers", "2", "--start", "2026-01-05"}, {}, {}, "1", false},
        };
        // clang-format on
        for (const Path& p : paths)
            for (const auto& [blank, form] : kBlanked)
                QTest::addRow("%s, %s", p.name, blank)
                    << p.command << p.file << p.show << QString(form).arg(p.number) << p.taken;
        // The plain texts, for the comparison, come from the same rows.
        plain_.clear();
        for (const Path& p : paths)
            plain_.insert(p.command.join(u' ') + p.file, p.number);
    }
    void blanksAroundANumber()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, file);
        QFETCH(QStringList, show);
        QFETCH(QString, number);
        QFETCH(bool, taken);
        const QString plainNumber = plain_.value(command.join(u' ') + file);
        const Outcome plain = runWith(command, file, show, plainNumber);
        QVERIFY2(plain.status == 0, qPrintable(plain.err));
        const Outcome blanked = runWith(command, file, show, number);
        if (taken) {
            QVERIFY2(blanked.status == 0, qPrintable(blanked.err));
            QCOMPARE(blanked.out, plain.out);
            QCOMPARE(blanked.seen, plain.seen);
        } else {
            QCOMPARE(blanked.status, 2);
            const Outcome untouched =
                runWith(show.isEmpty() ? QStringList{"--version"} : show, {}, {}, {});
            if (!show.isEmpty()) QCOMPARE(blanked.seen, untouched.out);
        }
    }

private:
    QHash<QString, QString> plain_;
};

QTEST_GUILESS_MAIN(TestNumberEntry)
#include "test_number_entry.moc"
