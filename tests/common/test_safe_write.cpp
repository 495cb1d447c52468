// The one safe-write path: targets it refuses, failures that leave the
// previous file as it was, and leftovers of interrupted writes.

#include "common/safe_write.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tervox;
using namespace tervox::test;

namespace {

// Wraps a fixed byte array as a writer that reports success with an empty string only when the
// device took every byte; a short or failed write hands back the device's own error text.
DeviceWriter writing(const QByteArray& bytes)
{
    // The bytes are captured by value, so the writer stays usable after the caller's array is
    // gone.
    return [bytes](QIODevice& out) {
        return out.write(bytes) == bytes.size() ? QString() : out.errorString();
    };
}

// A folder with a database file and its own files, to aim writes at.
struct DataFolder {
    // Must stay declared before db and safety: members initialise in declaration order, and both
    // build their paths from this folder.
    QTemporaryDir dir;
    QString db = dir.filePath("Tervox.mdb");
    // A safety copy beside the database, named as the database plus a suffix; the refused-target
    // rows expect such names, with any time or none, to be protected.
    QString safety = db + ".before-restore-2026-01-02-093000";
    // Lays out the database with its log and shared memory file, a safety copy and one snapshot in
    // the snapshot folder, so each protected kind of file exists before a write is tried.
    DataFolder()
    {
        put(db, "database");
        put(db + "-wal", "wal");
        put(db + "-shm", "shm");
        put(safety, "safety");
        QDir(dir.path()).mkdir(kSnapshotFolderName);
        put(QDir(snapshotFolder(db)).filePath("Tervox-2026-01-01.mdb"), "snapshot");
    }
    // Resolves a name inside the data folder; a name with a subfolder, such as a snapshot path,
    // resolves below it.
    QString path(const QString& name) const { return dir.filePath(name); }
};

// Ends an injected file-size limit however the test ends.
struct FileSizeLimit {
    // The limits in force before, kept so the destructor can put them back.
    rlimit old{};
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The default action of SIGXFSZ ends the process; with it ignored, a write past the limit
        // fails with an error that the safe write has to report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // Only the soft limit changes; the hard limit stays as it was.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

} // namespace

class TestSafeWrite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedTargetsAreLeftAsTheyWere_data()
    {
        // Names in angle brackets are placeholders that the test body replaces with a link, pipe
        // or socket made in a second temporary folder; a name starting with '/' is used as it
        // stands.
        QTest::addColumn<QString>("target"); // in the data folder, or an absolute path
        // Text the returned error must contain, tying each refusal to its reason.
        QTest::addColumn<QString>("cause");
        // clang-format off
        QTest::newRow("the database") << "Tervox.mdb" << "database itself";
        QTest::newRow("its write-ahead log") << "Tervox.mdb-wal" << "database itself";
        QTest::newRow("its shared memory file") << "Tervox.mdb-shm" << "database itself";
        // No journal exists in the data folder, so this refusal has to come from the name alone.
        QTest::newRow("its rollback journal, even before it exists") << "Tervox.mdb-journal" << "database itself";
        QTest::newRow("its safety copy") << "Tervox.mdb.before-restore-2026-01-02-093000" << "database itself";
        // No file of this name exists; the refusal comes from matching the safety-copy name
        // pattern.
        QTest::newRow("a safety copy of another time") << "Tervox.mdb.before-restore-2027-05-06-070809" << "database itself";
        QTest::newRow("a safety copy of an earlier version, without a time") << "Tervox.mdb.before-restore" << "database itself";
        QTest::newRow("a snapshot") << "backups/Tervox-2026-01-01.mdb" << "database itself";
        // Any name under the snapshot folder counts as protected, not only snapshots already
        // there.
        QTest::newRow("a new file among the snapshots") << "backups/report.pdf" << "database itself";
        QTest::newRow("the database through a link to it") << "<link to database>" << "database itself";
        // A hard link shares the database's file with no link to follow, so the refusal has to
        // recognise the file rather than its path.
        QTest::newRow("the database under a second name") << "<hard link to database>" << "database itself";
        QTest::newRow("the database through a linked folder") << "<linked folder>/Tervox.mdb" << "database itself";
        QTest::newRow("a folder") << "backups" << "it is a folder";
        QTest::newRow("a device") << "/dev/null" << "it is a device";
        // Writes to /dev/full fail as on a full disk; the row expects the refusal to come earlier,
        // from its being a device.
        QTest::newRow("the full device") << "/dev/full" << "it is a device";
        QTest::newRow("a pipe") << "<fifo>" << "it is a pipe";
        QTest::newRow("a socket") << "<socket>" << "it is a socket";
        // The link points at a missing name in the second folder, so writing through it would
        // create a new file there.
        QTest::newRow("a link to nothing") << "<dangling link>" << "link to a file that does not exist";
        QTest::newRow("a folder that does not exist") << "missing/report.pdf" << "does not exist";
        // This placeholder becomes an empty path in the test body.
        QTest::newRow("no name at all") << "<empty>" << "No file was named";
        // clang-format on
    }
    void refusedTargetsAreLeftAsTheyWere()
    {
        QFETCH(QString, target);
        QFETCH(QString, cause);
        DataFolder data;
        QTemporaryDir other;
        // Placeholders do not start with '/', so they first resolve inside the data folder and are
        // then overwritten below.
        QString path = target.startsWith('/') ? target : data.path(target);
        if (target == "<link to database>") {
            path = other.filePath("report.pdf");
            QVERIFY(QFile::link(data.db, path));
        } else if (target == "<hard link to database>") {
            path = other.filePath("report.pdf");
            // The system call is needed because QFile only makes symbolic links; zero means the
            // second name was made.
            QCOMPARE(::link(QFile::encodeName(data.db), QFile::encodeName(path)), 0);
        } else if (target == "<linked folder>/Tervox.mdb") {
            // The link names the whole data folder, so the path below reaches the real database
            // through another folder.
            QVERIFY(QFile::link(data.dir.path(), other.filePath("linked")));
            path = other.filePath("linked/Tervox.mdb");
        } else if (target == "<fifo>") {
            path = other.filePath("pipe");
            QCOMPARE(::mkfifo(QFile::encodeName(path), 0600), 0);
        } else if (target == "<socket>") {
            path = other.filePath("sock");
            // Binding a Unix socket creates a socket file at the path, and closing the descriptor
            // leaves that file in place.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // qstrncpy stops at the size of sun_path and always ends the copy with a terminating
            // zero.
            qstrncpy(address.sun_path, QFile::encodeName(path), sizeof address.sun_path);
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        } else if (target == "<dangling link>") {
            path = other.filePath("report.pdf");
            QVERIFY(QFile::link(other.filePath("nothing"), path));
        } else if (target == "<empty>") {
            path.clear();
        }
        // Both folders are listed before the write so the check below can show a refused write
        // leaves no temporary file and creates no new name.
        const QStringList before = filesIn(data.dir.path()) + filesIn(other.path());
        // The second argument names the database, which tells the safe write which files around it
        // are protected.
        const QString error = safeWrite(path, data.db, writing("%PDF-1.4 report"));
        QVERIFY2(error.contains(cause), qPrintable(error));
        QCOMPARE(contentOf(data.db), QByteArray("database"));
        QCOMPARE(contentOf(data.db + "-wal"), QByteArray("wal"));
        QCOMPARE(contentOf(data.safety), QByteArray("safety"));
        // Equal listings also prove nothing was created through the links or inside a missing
        // folder.
        QCOMPARE(filesIn(data.dir.path()) + filesIn(other.path()), before);
    }

    void aFailedWriteLeavesThePreviousFile_data()
    {
        QTest::addColumn<QString>("failure");
        // The writer puts part of its output out and then reports failure, so a half-written
        // temporary file exists when the failure comes.
        QTest::newRow("the writer reports a failure") << "writer";
        QTest::newRow("the disk fills up while writing") << "full";
        QTest::newRow("the disk fills up while flushing the last bytes") << "full at flush";
    }
    void aFailedWriteLeavesThePreviousFile()
    {
        QFETCH(QString, failure);
        DataFolder data;
        const QString target = data.path("estimate.pdf");
        put(target, "the previous report");
        QString error;
        if (failure == "writer") {
            error = safeWrite(target, data.db, [](QIODevice& out) {
                out.write("half of it");
                return QStringLiteral("the report could not be drawn");
            });
            // The writer's own message must reach the caller.
            QVERIFY2(error.contains("could not be drawn"), qPrintable(error));
        } else {
            // The operating system refuses writes beyond the limit, as a full
            // disk does; a small last write stays in the buffer until the flush.
            const QByteArray big(failure == "full" ? 1 << 20 : 16 << 10, 'x');
            // 1 << 20 is 1 MiB and 16 << 10 is 16 KiB, both past this 8 KiB limit; the limit ends
            // with the block, before the file checks below run.
            FileSizeLimit limit(8 << 10);
            error = safeWrite(target, data.db, writing(big));
            QVERIFY2(!error.isEmpty(), "a write beyond the limit succeeded");
        }
        // Whichever step failed, the error must name the target file.
        QVERIFY2(error.contains("estimate.pdf"), qPrintable(error));
        QCOMPARE(contentOf(target), QByteArray("the previous report"));
        // Only the files laid out before and the untouched target remain: the failed write leaves
        // no temporary file behind.
        QCOMPARE(filesIn(data.dir.path()),
                 QStringList({"Tervox.mdb", "Tervox.mdb-shm", "Tervox.mdb-wal",
                              "Tervox.mdb.before-restore-2026-01-02-093000", "estimate.pdf"}));
    }

    void aWriteReplacesTheFileWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a new file") << "new";
        QTest::newRow("an existing file keeps its permissions") << "existing";
        QTest::newRow("a link keeps pointing at the file it names") << "link";
    }
    void aWriteReplacesTheFileWhole()
    {
        QFETCH(QString, kind);
        DataFolder data;
        QTemporaryDir out;
        QString target = out.filePath("report.pdf");
        const QString real = out.filePath("real.pdf");
        if (kind == "existing") {
            put(target, "old");
            QVERIFY(
                QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        if (kind == "link") {
            put(real, "old");
            // The target becomes a symbolic link to real.pdf, which holds the old content.
            QVERIFY(QFile::link(real, target));
        }
        // An empty error means success.
        QCOMPARE(safeWrite(target, data.db, writing("new content")), QString());
        QCOMPARE(contentOf(target), QByteArray("new content"));
        if (kind == "existing") {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(target), &st), 0);
            // Only the permission bits are compared; the replaced file keeps the 0600 it had
            // before.
            QCOMPARE(st.st_mode & 0777, 0600u);
        }
        if (kind == "link") {
            // The link is not replaced by a plain file; the new content lands in the file it
            // names.
            QVERIFY(QFileInfo(target).isSymLink());
            QCOMPARE(contentOf(real), QByteArray("new content"));
        }
        // Temporary files carry ".partial-" in their names, and none may remain after a successful
        // write.
        QCOMPARE(filesIn(out.path()).filter(".partial-"), QStringList());
    }

    void writingByNameGetsAnEmptyFileBesideTheTarget()
    {
        DataFolder data;
        QTemporaryDir out;
        const QString target = out.filePath("copy.mdb");
        // The callback gets only a path; it checks that the path lies in the target's own folder
        // and that the file there has size zero, and otherwise fails the write with its own
        // message.
        QCOMPARE(safeWriteByName(target, data.db,
                                 [&](const QString& temporary) {
                                     if (QFileInfo(temporary).absolutePath() != out.path() ||
                                         QFileInfo(temporary).size() != 0)
                                         return QStringLiteral("wrong temporary file");
                                     put(temporary, "engine copy");
                                     // An empty string reports success, after which the temporary
                                     // file takes the target's name.
                                     return QString();
                                 }),
                 QString());
        QCOMPARE(contentOf(target), QByteArray("engine copy"));
        // Only the target remains, so no temporary name is left beside it.
        QCOMPARE(filesIn(out.path()), QStringList{"copy.mdb"});
    }

    void leftoversOfInterruptedWritesAreRemovedByTheNextWrite()
    {
        DataFolder data;
        QTemporaryDir out;
        // Dot-named ".<name>.partial-<suffix>" files count as leftovers whatever target they were
        // for; this one and the next are expected to be removed.
        put(out.filePath(".tervox.mdb.partial-Ab12Cd"), "an interrupted backup");
        put(out.filePath(".report.pdf.partial-x1y2z3"), "an interrupted report");
        put(out.filePath(".report.pdf.partial-inuse1"), "a write under way elsewhere");
        // Without the leading dot this is a user's own file and must survive.
        put(out.filePath("notes.partial-keepme"), "a user's own file");
        // A leftover's companion, its name with "-wal" appended, is removed together with it.
        put(out.filePath(".tervox.mdb.partial-Ab12Cd-wal"), "the log of an interrupted restore");
        // The journal of a temporary file that is still held stays along with that file.
        put(out.filePath(".report.pdf.partial-inuse1-journal"), "the journal of a write under way");
        // Another writer holds its temporary file.
        const int held =
            ::open(QFile::encodeName(out.filePath(".report.pdf.partial-inuse1")), O_RDONLY);
        // An flock lock belongs to the open file, so the safe write's own try to lock this name
        // fails even inside the same process, and the file counts as in use.
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        // The write aims at summary.pdf, yet the cleanup covers leftovers of other names in the
        // same folder.
        QCOMPARE(safeWrite(out.filePath("summary.pdf"), data.db, writing("pdf")), QString());
        ::close(held);
        // The lock is released before the listing, but nothing writes in between, so the held file
        // and its journal are still there.
        QCOMPARE(filesIn(out.path()),
                 QStringList({".report.pdf.partial-inuse1", ".report.pdf.partial-inuse1-journal",
                              "notes.partial-keepme", "summary.pdf"}));
    }
};

// None of these tests opens a window, so a console application object is enough.
QTEST_GUILESS_MAIN(TestSafeWrite)
#include "test_safe_write.moc"
