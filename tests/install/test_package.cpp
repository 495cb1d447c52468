// The Debian package as a user gets it (`make package`): what it installs and
// where, checked by the validators a Debian desktop has, its dependencies
// against what the programs load, and installed with apt-get.

#include "app/logo.h"
#include "support/process_run.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace tervox::test;

namespace {

// Set at build time; initTestCase requires exactly one tervox_*.deb in this directory.
const QString kPackageDir = QStringLiteral(TERVOX_PACKAGE_DIR);
// Compared with what `tervox-cli --version` prints, both unpacked and installed by apt-get.
const QString kVersion = QStringLiteral(TERVOX_VERSION_TEXT);
// Paths are relative to the package root with no leading slash, so installed() and the "@/" prefix
// of the validator arguments can join them to the unpacked tree.
const QString kDesktopEntry = QStringLiteral("usr/share/applications/org.tervox.Tervox.desktop");
const QString kMetainfo = QStringLiteral("usr/share/metainfo/org.tervox.Tervox.metainfo.xml");

// Names of the packages a Depends field lists, alternatives included.
QStringList packageNames(const QString& depends)
{
    QStringList names;
    // Splitting on both separators puts every alternative in its own entry, and section() keeps
    // the first word, dropping a version constraint: "libc6 (>= 2.34), fonts-a | fonts-b" gives
    // "libc6", "fonts-a", "fonts-b".
    for (const QString& part : depends.split(QRegularExpression(QStringLiteral("[,|]"))))
        names << part.trimmed().section(u' ', 0, 0);
    return names;
}

// The package a file on this machine comes from. With /lib a link to
// /usr/lib, a library may be known to dpkg by either path.
QString owner(const QString& path)
{
    if (path.isEmpty()) return {}; // dpkg -S would name every package
    // Builds the other spelling of the path: "/usr/lib/x/libz.so.1" becomes "/lib/x/libz.so.1",
    // and "/lib64/ld.so" becomes "/usr/lib64/ld.so".
    QString other = path;
    if (other.startsWith(QStringLiteral("/usr/")))
        other.remove(0, 4);
    else
        other.prepend(QStringLiteral("/usr"));
    for (const QString& candidate : {path, other}) {
        const ProcessRun r = runProcess(QStringLiteral("dpkg"), {QStringLiteral("-S"), candidate});
        // dpkg -S prints "package:arch: path" or "package: path"; taking the text before the first
        // colon gives the bare package name in both forms. The first spelling dpkg knows wins.
        if (r.status == 0) return r.out.section(u':', 0, 0).trimmed();
    }
    return {};
}

// Libraries a program names itself (not those its libraries need), with the
// file each resolves to on this machine.
QHash<QString, QString> linkedLibraries(const QString& program)
{
    QHash<QString, QString> paths;
    // ldd lists every library loaded, including those of the libraries, so its output only maps
    // names to files; readelf's NEEDED entries below choose which names count.
    const ProcessRun ldd = runProcess(QStringLiteral("ldd"), {program});
    static const QRegularExpression resolved(QStringLiteral("^\\s*(\\S+) => (\\S+)"));
    // The dynamic loader is listed by its path alone.
    static const QRegularExpression loader(QStringLiteral("^\\s*(/\\S+) \\("));
    // A line like "libQt6Core.so.6 => /lib/x/libQt6Core.so.6 (0x...)" is stored under the name;
    // the loader's line has no "=>" and is keyed by its file name.
    for (const QString& line : ldd.out.split(u'\n')) {
        if (const auto m = resolved.match(line); m.hasMatch())
            paths.insert(m.captured(1), m.captured(2));
        else if (const auto l = loader.match(line); l.hasMatch())
            paths.insert(QFileInfo(l.captured(1)).fileName(), l.captured(1));
    }
    QHash<QString, QString> needed;
    const ProcessRun elf = runProcess(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    static const QRegularExpression entry(QStringLiteral("\\(NEEDED\\).*\\[(\\S+)\\]"));
    for (const QString& line : elf.out.split(u'\n'))
        if (const auto m = entry.match(line); m.hasMatch())
            needed.insert(m.captured(1), paths.value(m.captured(1)));
    return needed;
}

} // namespace

// initTestCase fills deb_, root_ and depends_, and every other test reads them; if it fails,
// QtTest runs none of the other tests.
class TestPackage : public QObject {
    Q_OBJECT

    QString deb_;
    QTemporaryDir root_; // the package unpacked
    // Package names from the Depends field, without versions; each alternative is its own entry,
    // so any one of them covers a library.
    QStringList depends_;

    // Maps a package path such as "usr/bin/tervox" to its file in the unpacked tree.
    QString installed(const QString& path) const { return root_.filePath(path); }

private Q_SLOTS:
    void initTestCase()
    {
        TERVOX_REQUIRE_PROGRAM(dpkgDeb, "dpkg-deb", "dpkg");
        const QStringList debs =
            QDir(kPackageDir).entryList({QStringLiteral("tervox_*.deb")}, QDir::Files);
        // Exactly one package is required, because with several in the directory debs.first()
        // would choose one by name order.
        QVERIFY2(debs.size() == 1,
                 qPrintable(QStringLiteral("one package expected in %1, found: %2")
                                .arg(kPackageDir, debs.join(u' '))));
        deb_ = QDir(kPackageDir).filePath(debs.first());
        QVERIFY(root_.isValid());
        // Only the file tree is extracted; the Depends field is read from the package itself just
        // below.
        const ProcessRun unpack = runProcess(dpkgDeb, {QStringLiteral("-x"), deb_, root_.path()});
        QVERIFY2(unpack.status == 0, qPrintable(unpack.err));
        const ProcessRun field =
            runProcess(dpkgDeb, {QStringLiteral("--field"), deb_, QStringLiteral("Depends")});
        QVERIFY2(field.status == 0, qPrintable(field.err));
        // The field's value is printed without its name, so packageNames gets just the list.
        depends_ = packageNames(field.out);
    }

    void theFilesAreWhereADesktopLooksForThem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("pixels"); // of an icon; 0 for other files
        // clang-format off
        QTest::newRow("the application") << "usr/bin/tervox" << 0;
        QTest::newRow("the command line") << "usr/bin/tervox-cli" << 0;
        QTest::newRow("the desktop entry") << kDesktopEntry << 0;
        QTest::newRow("the AppStream metadata") << kMetainfo << 0;
        QTest::newRow("the drawn icon") << "usr/share/icons/hicolor/scalable/apps/tervox.svg" << 0;
        // Eight sizes, the same count that theWindowIconHasEverySize expects of the window icon.
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("the icon of %d pixels", size) << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/tervox.png").arg(size) << size;
        QTest::newRow("the manual page of tervox") << "usr/share/man/man1/tervox.1.gz" << 0;
        QTest::newRow("the manual page of tervox-cli") << "usr/share/man/man1/tervox-cli.1.gz" << 0;
        QTest::newRow("the user guide") << "usr/share/doc/tervox/user-guide.md" << 0;
        QTest::newRow("the copyright") << "usr/share/doc/tervox/copyright" << 0;
        QTest::newRow("the default workbook template") << "usr/share/tervox/Export.xlsx" << 0;
        // clang-format on
    }
    void theFilesAreWhereADesktopLooksForThem()
    {
        QFETCH(QString, path);
        QFETCH(int, pixels);
        QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(path));
        // Only icon rows are loaded; a PNG that QImage cannot read does not have the expected
        // size, so the row fails.
        if (pixels) QCOMPARE(QImage(installed(path)).size(), QSize(pixels, pixels));
    }

    void theWindowIconHasEverySize()
    {
        QCOMPARE(tervox::tervoxIcon().availableSizes().size(), 8);
        QCOMPARE(tervox::tervoxLogo(96).size(), QSize(96, 96));
    }

    void validatorsAcceptThePackage_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("debianPackage");
        QTest::addColumn<QStringList>("arguments"); // "@" stands for the unpacked root
        // clang-format off
        QTest::newRow("desktop-file-validate accepts the desktop entry") << "desktop-file-validate" << "desktop-file-utils" << QStringList{"@/" + kDesktopEntry};
        QTest::newRow("appstreamcli accepts the AppStream metadata") << "appstreamcli" << "appstream" << QStringList{"validate", "--no-net", "--explain", "@/" + kMetainfo};
        // "#" stands for the .deb itself: lintian checks the package file, not the unpacked tree.
        QTest::newRow("lintian finds no error in the package") << "lintian" << "lintian" << QStringList{"--fail-on", "error", "--info", "#"};
        // clang-format on
    }
    void validatorsAcceptThePackage()
    {
        QFETCH(QString, program);
        QFETCH(QString, debianPackage);
        QFETCH(QStringList, arguments);
        // A missing validator fails the row with the Debian package to install; it is not skipped.
        QString path = findProgram(program);
        QVERIFY2(!path.isEmpty(), qPrintable(notInstalled(program, debianPackage)));
        // "@" is replaced anywhere in an argument, but "#" only when it is the whole argument.
        for (QString& a : arguments) {
            a.replace(u'@', root_.path());
            if (a == u'#') a = deb_;
        }
        const ProcessRun r = runProcess(path, arguments);
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
    }

    void theUnpackedCommandLineAnswersItsVersion()
    {
        // Runs the program straight from the unpacked tree, before any install; the trimmed output
        // must be exactly "tervox-cli " followed by the version.
        const ProcessRun r = runProcess(installed(QStringLiteral("usr/bin/tervox-cli")),
                                        {QStringLiteral("--version")});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("tervox-cli ") + kVersion);
    }

    // Every library the programs name comes from a package the .deb depends
    // on, and so does what Qt loads without linking it.
    void theDependenciesCoverWhatTheProgramsLoad()
    {
        TERVOX_REQUIRE_PROGRAM(readelf, "readelf", "binutils");
        QStringList missing;
        for (const QString& program : {QStringLiteral("tervox"), QStringLiteral("tervox-cli")}) {
            const auto libraries = linkedLibraries(installed(QStringLiteral("usr/bin/") + program));
            // An empty map means readelf found no NEEDED entry or did not run, and without this
            // check the loop below would pass with nothing checked.
            QVERIFY2(!libraries.isEmpty(), qPrintable(program));
            for (auto it = libraries.begin(); it != libraries.end(); ++it) {
                const QString package = owner(it.value());
                // An empty package means dpkg knows neither spelling of the file; the message then
                // ends in "()".
                if (package.isEmpty() || !depends_.contains(package))
                    missing << QStringLiteral("%1 needs %2 (%3)").arg(program, it.key(), package);
            }
        }
        // Qt loads the SQLite driver as a plugin at run time, so no NEEDED entry names it; its
        // owner is looked up from the plugin directory of the Qt this test runs with.
        const QString sqlDriver = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                  QStringLiteral("/sqldrivers/libqsqlite.so");
        if (!depends_.contains(owner(sqlDriver))) missing << sqlDriver;
        // Fonts are not libraries and never show up in ldd, so they are checked by package name.
        for (const QString& fonts :
             {QStringLiteral("fonts-liberation2"), QStringLiteral("fonts-dejavu-core")})
            if (!depends_.contains(fonts)) missing << fonts;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }

    // apt-get installs the package into an overlay of this machine's root in
    // a mount namespace of the test's own, then both programs run from it.
    void aptGetInstallsItIntoARootOfItsOwn()
    {
        if (geteuid() != 0) QSKIP("installing into a root of its own needs root (mounting)");
        TERVOX_REQUIRE_PROGRAM(unshare, "unshare", "util-linux");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // A private mount namespace keeps the mounts made inside from reaching the machine's own
        // mount table. The arguments after the script are the .deb, the work directory and a
        // command; the command stops at the first step that fails and starts the window offscreen
        // with an empty data directory.
        const ProcessRun r = runProcess(
            unshare,
            {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
             QStringLiteral("bash"), QStringLiteral(TERVOX_INSTALL_SCRIPT), deb_, work.path(),
             QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("tervox-cli --version && mkdir /tmp/data && "
                            "QT_QPA_PLATFORM=offscreen tervox --data-dir /tmp/data "
                            "--startup-check")});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QStringLiteral("tervox-cli ") + kVersion), qPrintable(r.out));
        // The startup check's output must report the sheet as visible, and a zero status alone
        // does not prove that.
        QVERIFY2(r.out.contains(QStringLiteral("sheet visible")), qPrintable(r.out + r.err));
        // Installed into the overlay, not onto the machine.
        QVERIFY(QFileInfo::exists(work.filePath(QStringLiteral("upper/usr/bin/tervox-cli"))));
    }
};

QTEST_MAIN(TestPackage)
#include "test_package.moc"
