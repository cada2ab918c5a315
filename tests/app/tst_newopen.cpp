// New and open configuration: the name rules, the folder a new configuration gets, and the
// list of the open window.

#include "Controls.h"
#include "TestDialogs.h"
#include "TestFiles.h"
#include "app/ConfigurationFolders.h"
#include "common/Globals.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace rv318;

namespace {

// A PROJECTS folder so deep that a configuration folder of `nameLength` characters still fits
// the system's path limit while its bin sub-folder no longer does.
QString projectsDirWithoutRoomForBin(const QString &base, int nameLength)
{
    constexpr int PathMax = 4096; // including the terminating zero
    // Three characters are kept short of the limit so that "/bin" (four characters) tips the path
    // over it while the configuration folder itself still fits.
    const int confLength = PathMax - 3;
    QString dir = base;
    while (dir.size() + 1 + 200 < confLength - 1 - nameLength)
        dir += u'/' + QString(200, u'd');
    const int last = confLength - 1 - nameLength - dir.size() - 1;
    dir += u'/' + QString(last, u'e');
    // An empty result tells the caller that the deep folder could not be made.
    return QDir().mkpath(dir) ? dir : QString();
}

} // namespace

class TestNewOpen : public QObject {
    Q_OBJECT

private slots:
    void refusedNames_data();
    void refusedNames();
    void acceptedNames_data();
    void acceptedNames();
    void binFailureIsReported();
    void newWindowEnterAndEmptyName();
    void openListing();
    void openPreselection_data();
    void openPreselection();
    void openEmptyProjects();
    void openByDoubleClickOrEnter_data();
    void openByDoubleClickOrEnter();
};

// Each row pairs a name with the language text number of the single error it must raise: 107 for
// an empty name, 106 for an existing configuration, 105 for every other refused form.
void TestNewOpen::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entry");
    QTest::newRow("empty") << QString() << 107;
    QTest::newRow("existing") << QStringLiteral("Plant") << 106;
    QTest::newRow("parent escape") << QStringLiteral("../x") << 105;
    // Plant already exists, so this row checks that a slash is refused before anything could be
    // created inside an existing configuration.
    QTest::newRow("into an existing folder") << QStringLiteral("Plant/b") << 105;
    QTest::newRow("nested") << QStringLiteral("a/b") << 105;
    QTest::newRow("absolute") << QStringLiteral("/tmp/rv318-outside") << 105;
    QTest::newRow("dot") << QStringLiteral(".") << 105;
    QTest::newRow("dot dot") << QStringLiteral("..") << 105;
    QTest::newRow("a file of that name") << QStringLiteral("notes.txt") << 105;
    // Control characters do not survive the settings and job files that store the name.
    QTest::newRow("carriage return") << QStringLiteral("Plant\rB") << 105;
    QTest::newRow("tab") << QStringLiteral("Plant\tB") << 105;
    QTest::newRow("escape") << QStringLiteral("A\x1b[2J") << 105;
#ifdef Q_OS_WIN
    QTest::newRow("backslash") << QStringLiteral("a\\b") << 105;
    QTest::newRow("drive") << QStringLiteral("C:x") << 105;
#endif
}

void TestNewOpen::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(int, entry);
    QTemporaryDir tmp;
    const QString projects = tmp.filePath(QStringLiteral("PROJECTS"));
    // Plant and notes.txt give the "existing" and "a file of that name" rows something to collide
    // with.
    QVERIFY(QDir().mkpath(projects + QStringLiteral("/Plant")));
    writeFile(projects + QStringLiteral("/notes.txt"), {});
    // A snapshot of the folder above PROJECTS, so that a name such as "../x" that escaped PROJECTS
    // would show up as a new entry.
    const QStringList before = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    Globals g;
    g.setExeDir(tmp.path());
    // A known previous name lets the test prove that a refusal leaves the active configuration as
    // it was.
    g.Conf_Name = QStringLiteral("Old");
    RecordingDialogs rec;
    TFNew_Project w(g);
    auto *E_New_Proj = control<QLineEdit>(&w, "E_New_Proj");
    w.show();
    E_New_Proj->setText(name);
    // The slot is called directly, so the refusal is checked without going through a key or a
    // button.
    w.Btn_OKClick();

    QCOMPARE(rec.errors, QStringList{g.lang(entry)});
    // The window stays open and unanswered after a refusal; only an accepted name closes it.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(w.isVisible());
    QCOMPARE(g.Conf_Name, QStringLiteral("Old"));
    QVERIFY(g.Conf_Path.isEmpty());
    // Nothing appeared beside PROJECTS or inside it.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Hidden entries are listed too, so even a dot folder left behind by "." or ".." would be
    // caught.
    QCOMPARE(QDir(projects).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("Plant"), QStringLiteral("notes.txt")}));
    QVERIFY(QDir(projects + QStringLiteral("/Plant")).isEmpty());
    // The absolute row must not have created its folder outside the temporary tree.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/rv318-outside")));
}

// These names are odd but legal; the test below shows that they are kept exactly as typed, with no
// trimming of blanks or dots.
void TestNewOpen::acceptedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("trailing blank") << QStringLiteral("Plant ");
    QTest::newRow("leading dot") << QStringLiteral(".Plant");
    QTest::newRow("accents and blanks") << QStringLiteral("Théâtre Nord 2");
    QTest::newRow("dots inside") << QStringLiteral("a..b");
}

void TestNewOpen::acceptedNames()
{
    QFETCH(QString, name);
    QTemporaryDir tmp;
    const QString projects = tmp.filePath(QStringLiteral("PROJECTS"));
    // Plant exists so that "Plant " with a trailing blank is shown to be a different, new
    // configuration.
    QVERIFY(QDir().mkpath(projects + QStringLiteral("/Plant")));

    Globals g;
    g.setExeDir(tmp.path());
    RecordingDialogs rec;
    TFNew_Project w(g);
    auto *E_New_Proj = control<QLineEdit>(&w, "E_New_Proj");
    w.show();
    E_New_Proj->setText(name);
    w.Btn_OKClick();

    QCOMPARE(rec.errors, QStringList{});
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Conf_Path and the derived file paths use the platform's native separators, so the expected
    // values are converted the same way.
    const QString folder = QDir::toNativeSeparators(projects + u'/' + name);
    QCOMPARE(g.Conf_Name, name);
    QCOMPARE(g.Conf_Path, folder);
    // Creating the configuration also points the DMX default values file into the new folder,
    // although the file itself is not written.
    QCOMPARE(g.files.DMX_Default_Values_Path,
             QDir::toNativeSeparators(folder + QStringLiteral("/DMX_Default_Values.xml")));
    // The new folder holds the empty bin folder and nothing else.
    const QDir dir(folder);
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("bin")});
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("bin"))).isDir());
    QVERIFY(QDir(dir.filePath(QStringLiteral("bin"))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

// The bin folder cannot be made because its path is too long, which shows what happens when the
// second step of creation fails after the first has succeeded.
void TestNewOpen::binFailureIsReported()
{
#ifndef Q_OS_LINUX
    QSKIP("relies on the Linux path length limit");
#endif
    QTemporaryDir tmp;
    const QString name = QString(100, u'n');
    Globals g;
    // Projects_Dir is set directly instead of through setExeDir, because the deep folder cannot be
    // placed at the fixed PROJECTS location.
    g.Projects_Dir = projectsDirWithoutRoomForBin(tmp.path(), int(name.size()));
    QVERIFY(!g.Projects_Dir.isEmpty());

    RecordingDialogs rec;
    TFNew_Project w(g);
    auto *E_New_Proj = control<QLineEdit>(&w, "E_New_Proj");
    w.show();
    E_New_Proj->setText(name);
    w.Btn_OKClick();

    const QString folder = g.Projects_Dir + u'/' + name;
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/bin")));
    QCOMPARE(rec.errors.size(), 1);
    // The message is about 4000 characters long, so only its last 300 are printed on failure,
    // which is where the bin path ends.
    QVERIFY2(rec.errors.first().contains(folder + QStringLiteral("/bin")), qPrintable(rec.errors.first().right(300)));
    // The configuration still becomes active.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(g.Conf_Name, name);
    QCOMPARE(g.Conf_Path, folder);
}

void TestNewOpen::newWindowEnterAndEmptyName()
{
    QTemporaryDir tmp;
    QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("PROJECTS"))));
    Globals g;
    g.setExeDir(tmp.path());
    RecordingDialogs rec;
    TFNew_Project w(g);
    auto *E_New_Proj = control<QLineEdit>(&w, "E_New_Proj");
    // The window has a fixed design size, and its title comes from language text 100.
    QCOMPARE(w.size(), QSize(331, 162));
    QCOMPARE(w.windowTitle(), g.lang(100));

    // Enter in an empty field answers as OK does.
    w.show();
    // Return is tried first and Enter (the keypad key) further down, so both keys are shown to act
    // as OK.
    QTest::keyClick(E_New_Proj, Qt::Key_Return);
    QCOMPARE(rec.errors, QStringList{g.lang(107)});
    QVERIFY(w.isVisible());

    // Each showing starts with an empty field.
    E_New_Proj->setText(QStringLiteral("left over"));
    w.hide();
    w.show();
    QCOMPARE(E_New_Proj->text(), QString());

    // Clears the error recorded by the empty-name attempt so that the next check sees only new
    // messages.
    rec.clear();
    QTest::keyClicks(E_New_Proj, QStringLiteral("Hall"));
    QTest::keyClick(E_New_Proj, Qt::Key_Enter);
    QCOMPARE(rec.errors, QStringList{});
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
    QCOMPARE(g.Conf_Name, QStringLiteral("Hall"));
    QVERIFY(QFileInfo(tmp.filePath(QStringLiteral("PROJECTS/Hall/bin"))).isDir());
}

void TestNewOpen::openListing()
{
    QTemporaryDir tmp;
    const QString projects = tmp.filePath(QStringLiteral("PROJECTS"));
    // The hidden folder, the file and the trailing blank in "Gamma " test what the list leaves out
    // and what it keeps exactly as it is.
    for (const char *d : {"Beta", "alpha", ".hidden", "Gamma "})
        QVERIFY(QDir().mkpath(projects + u'/' + QLatin1String(d)));
    writeFile(projects + QStringLiteral("/readme.txt"), {});

    Globals g;
    g.setExeDir(tmp.path());
    TFOpenConf w(g);
    auto *ListBox1 = control<QListWidget>(&w, "ListBox1");
    w.show();
    QStringList shown;
    for (int i = 0; i < ListBox1->count(); ++i)
        shown << ListBox1->item(i)->text();
    // The window keeps the enumeration order; the names are compared as a set.
    QCOMPARE(shown, listConfigurations(projects));
    // The default sort is case-sensitive, so upper-case names come first: Beta, "Gamma ", alpha.
    // readme.txt and .hidden are absent.
    shown.sort();
    QCOMPARE(shown, (QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma "), QStringLiteral("alpha")}));

    // Choosing another entry with the keyboard sets Name_Conf.
    ListBox1->setFocus();
    const int before = ListBox1->currentRow();
    // The key press moves away from whichever row is current, up or down, so the test does not
    // depend on which entry was chosen first.
    QTest::keyClick(ListBox1, before == 0 ? Qt::Key_Down : Qt::Key_Up);
    QVERIFY(ListBox1->currentRow() != before);
    QCOMPARE(w.Name_Conf, ListBox1->currentItem()->text());
}

void TestNewOpen::openPreselection_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("expected");
    // Rows give the active configuration name and the list entry expected to be chosen for it; an
    // empty expected value means no match.
    QTest::newRow("same name") << QStringLiteral("Beta") << QStringLiteral("Beta");
    QTest::newRow("letter case differs") << QStringLiteral("ALPHA") << QStringLiteral("alpha");
    // "été" exists, yet "ÉTÉ" does not match it, because only ASCII letters are compared without
    // regard to case.
    QTest::newRow("only ASCII letters fold") << QStringLiteral("ÉTÉ") << QString();
    QTest::newRow("none open") << QString() << QString();
    // A name whose folder no longer exists also has no match and falls back to the first entry.
    QTest::newRow("gone") << QStringLiteral("Removed") << QString();
}

void TestNewOpen::openPreselection()
{
    QFETCH(QString, active);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const QString projects = tmp.filePath(QStringLiteral("PROJECTS"));
    for (const char *d : {"Beta", "alpha", "été"})
        QVERIFY(QDir().mkpath(projects + u'/' + QString::fromUtf8(d)));

    Globals g;
    g.setExeDir(tmp.path());
    // Both the name and the path are set, as an open configuration would have them.
    if (!active.isEmpty()) {
        g.Conf_Name = active;
        g.Conf_Path = QDir::toNativeSeparators(projects + u'/' + active);
    }
    TFOpenConf w(g);
    auto *ListBox1 = control<QListWidget>(&w, "ListBox1");
    w.show();
    // Without a match the first entry is chosen.
    const QString want = expected.isEmpty() ? ListBox1->item(0)->text() : expected;
    QCOMPARE(w.Name_Conf, want);
    QCOMPARE(ListBox1->currentItem()->text(), want);
    // Search_Open_Conf gives the row of the match, or -1 when there is none, which agrees with the
    // fallback choice above.
    QCOMPARE(w.Search_Open_Conf(active), expected.isEmpty() ? -1 : ListBox1->currentRow());
}

void TestNewOpen::openEmptyProjects()
{
    QTemporaryDir tmp;
    Globals g;
    g.setExeDir(tmp.path());
    TFOpenConf w(g);
    auto *ListBox1 = control<QListWidget>(&w, "ListBox1");
    // Geometry is checked before the first showing, so these are the design values.
    QCOMPARE(w.size(), QSize(377, 351));
    // The list ends where the button panel begins (94 + 217 = 351 - 40).
    QCOMPARE(ListBox1->geometry(), QRect(16, 94, 335, 217));
    QCOMPARE(control<QWidget>(&w, "P_Button")->geometry(), QRect(0, 311, 377, 40));
    // The list follows the window on all sides; the buttons keep to the right edge.
    w.resize(477, 401);
    w.show();
    QCOMPARE(ListBox1->geometry(), QRect(16, 94, 435, 267));
    QCOMPARE(control<QPushButton>(&w, "Btn_OK")->geometry(), QRect(223, 6, 110, 28));
    QCOMPARE(control<QWidget>(&w, "P_Button")->geometry(), QRect(0, 361, 477, 40));
    w.hide();

    // A leftover name shows that each showing clears Name_Conf when there is nothing to choose.
    w.Name_Conf = QStringLiteral("stale");
    // The temporary folder is still empty, so the PROJECTS folder does not exist at all.
    w.show(); // PROJECTS missing
    QCOMPARE(ListBox1->count(), 0);
    QCOMPARE(w.Name_Conf, QString());

    // A PROJECTS folder that holds only a hidden folder also gives an empty list.
    QVERIFY(QDir().mkpath(g.Projects_Dir + QStringLiteral("/.only-hidden")));
    w.Name_Conf = QStringLiteral("stale");
    w.hide();
    w.show();
    QCOMPARE(ListBox1->count(), 0);
    QCOMPARE(w.Name_Conf, QString());
}

void TestNewOpen::openByDoubleClickOrEnter_data()
{
    QTest::addColumn<bool>("doubleClick");   // else Enter
    QTest::newRow("double click") << true;
    QTest::newRow("Enter") << false;
}

void TestNewOpen::openByDoubleClickOrEnter()
{
    QFETCH(bool, doubleClick);
    QTemporaryDir tmp;
    Globals g;
    g.setExeDir(tmp.path());
    for (const char *name : {"North", "South"})
        QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("PROJECTS/") + QString::fromLatin1(name)));
    TFOpenConf w(g);
    QString chosen;
    // A zero-delay timer runs only once exec() below has started its event loop, so the window is
    // already open and modal when the clicks arrive.
    QTimer::singleShot(0, &w, [&] {
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *list = control<QListWidget>(&w, "ListBox1");
        // Picks the entry that is not current, so the result proves the click or key chose it
        // rather than the preselection.
        QListWidgetItem *item = list->item(list->currentRow() == 0 ? 1 : 0);
        chosen = item->text();
        if (doubleClick) {
            // As the system delivers it: a click, then the second press as a double click.
            const QPoint at = list->visualItemRect(item).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            list->setFocus();
            list->setCurrentItem(item);
            QTest::keyClick(list, Qt::Key_Return);
        }
    });
    // If neither action closes the window, this rejection ends exec() after two seconds, so the
    // test fails instead of hanging.
    QTimer::singleShot(2000, &w, &QDialog::reject);   // a window that stays open fails below
    QCOMPARE(w.exec(), int(QDialog::Accepted));
    QCOMPARE(w.Name_Conf, chosen);
}

QTEST_MAIN(TestNewOpen)
#include "tst_newopen.moc"
