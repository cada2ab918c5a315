// The main window: first start, stored state that no longer fits, step dispatch, layout.
#include "Controls.h"
#include "TestDialogs.h"
#include "TestFiles.h"
#include "app/SettingsFile.h"
#include "app/UAbout.h"
#include "app/UKelmareFirmWare.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace rv318;

// Each slot builds its own temporary workspace and its own Globals and then constructs
// TFKelmareFirmWare over them, so no test sees the folders, settings file or windows of another.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void firstStartInEmptyWorkspace();
    void layoutNumbers();
    void storedConfigurationDeleted();
    void storedLanguageWithoutFile();
    void storedNamesStayInTheirFolders();
    void languageFileChangesCaption();
    void stepsNeedAConfiguration_data();
    void stepsNeedAConfiguration();
    void storedConfigurationReopens();
    void unwritableSettingsToldOnce();
    void webLinks();
    void newThenOpenThroughTheSteps();
    void updateDevice_data();
    void updateDevice();
    void stepsFollowTheConfiguration_data();
    void stepsFollowTheConfiguration();
    void closeButtonOutOfTabChain();
    void shortcuts_data();
    void shortcuts();
    void focusFrameOnButtons();
    void aboutLogoInsideItsFrame();
    void aboutNamesTheWorkspace();
    void windowsBuiltOnFirstUse();
    void buttonPicturesWithoutIconTheme();
};

// Starting in an empty workspace must create the three folders and show the "no configuration"
// texts. The inner block destroys the window before Kelmar.xml is read back, so what is checked is
// what was left on disk after closing.
void TestMainWindow::firstStartInEmptyWorkspace()
{
    RecordingDialogs rec;
    QTemporaryDir ws;
    Globals g;
    {
        TFKelmareFirmWare w(g, ws.path());
        for (const char *d : {"MASTER", "PROJECTS", "LANGUAGE"})
            QVERIFY2(QFileInfo(ws.filePath(QString::fromLatin1(d))).isDir(), d);
        QCOMPARE(control<QLabel>(&w, "L_Name_Conf")->text(), QStringLiteral("None Configuration Opened "));
        QCOMPARE(control<QLabel>(&w, "L_Name_Conf_L2")->text(), QStringLiteral("Use Step1 to open or create new configuration"));
        // With no configuration open, the EDE file path starts at the PROJECTS folder itself.
        QCOMPARE(g.EDE_File_Path, g.Projects_Dir);
        QVERIFY(!control<QTimer>(&w, "Timer_Update")->isActive());
        QCOMPARE(w.windowTitle(), QStringLiteral("Tarvik - Configurator RV318-K205 - DMX / BACnet Master "));
        w.show();
        w.close();
    }
    // The settings written on close hold the defaults: no configuration name, the default IP
    // address, English, both internet switches off, and the EDE path in native separators.
    const Settings s = readSettings(ws.filePath(QStringLiteral("Kelmar.xml")));
    QCOMPARE(s.Conf_Name, QString());
    QCOMPARE(s.Last_IP_Address, QStringLiteral("192.168.2.205"));
    QCOMPARE(s.Language_Name, QStringLiteral("English"));
    QCOMPARE(s.Enable_Internet, false);
    QCOMPARE(s.Enable_Update, false);
    QCOMPARE(s.EDE_File_Path, QDir::toNativeSeparators(ws.filePath(QStringLiteral("PROJECTS"))));
    QVERIFY(rec.errors.isEmpty());
}

// Fixed pixel geometry of the main window; any change to the layout of the window must update
// these numbers.
void TestMainWindow::layoutNumbers()
{
    QTemporaryDir ws;
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    QCOMPARE(w.size(), QSize(694, 440));
    QCOMPARE(control<QFrame>(&w, "Shape1")->geometry(), QRect(10, 339, 674, 1));
    QCOMPARE(control<QPushButton>(&w, "Btn_CreateBin")->geometry(), QRect(80, 288, 170, 36));
    QCOMPARE(control<QPushButton>(&w, "Btn_Open")->geometry(), QRect(258, 112, 170, 36));
    QCOMPARE(control<QLabel>(&w, "L_Step_5")->pos(), QPoint(16, 304));
    QCOMPARE(control<QLabel>(&w, "L_Tarvik")->pos(), QPoint(565, 304));
    QCOMPARE(control<QPushButton>(&w, "Btn_Close")->geometry(), QRect(632, 8, 50, 50));
    // i runs from 5 to 7, so L_Step_6, L_Step_7 and L_Step_8 are checked through arg(i + 1).
    for (int i = 5; i < 8; ++i)
        QVERIFY(control<QLabel>(&w, QStringLiteral("L_Step_%1").arg(i + 1))->isHidden());
    // L_Step_8 sits at y 436, within the bottom four pixels of the 440-pixel-high window.
    QCOMPARE(control<QLabel>(&w, "L_Step_8")->y(), 436);
    QVERIFY(control<QLabel>(&w, "LL_Update")->isHidden());
    QCOMPARE(control<QPushButton>(&w, "Btn_DMX_Default")->text(), QStringLiteral("DMX Default Value"));
}

// The settings name a configuration whose folder no longer exists. The name is kept, but no path
// is set, so the window behaves as if none were open.
void TestMainWindow::storedConfigurationDeleted()
{
    RecordingDialogs rec;
    QTemporaryDir ws;
    writeFile(ws.filePath(QStringLiteral("Kelmar.xml")),
              "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj></Conf_Settings>");
    Globals g;
    {
        TFKelmareFirmWare w(g, ws.path());
        QVERIFY(g.Conf_Path.isEmpty());
        QCOMPARE(g.Conf_Name, QStringLiteral("Gone"));
        QCOMPARE(control<QLabel>(&w, "L_Name_Conf")->text(), g.lang(9));
        // Change_Language relabels the window, and the second line must then show entry 10 rather
        // than the stored name.
        w.Change_Language();
        QCOMPARE(control<QLabel>(&w, "L_Name_Conf_L2")->text(), g.lang(10));
        // Step 2, reached directly, refuses with the one "not valid" error instead of working on
        // an empty path.
        w.Btn_Click(control<QPushButton>(&w, "Btn_Prm_Gen"));
        QCOMPARE(rec.errors, QStringList{QStringLiteral("Error! Project not Valid")});
        w.close();
    }
    // The unusable name is still written back on close, not cleared.
    QCOMPARE(readSettings(ws.filePath(QStringLiteral("Kelmar.xml"))).Conf_Name, QStringLiteral("Gone"));
}

// A stored language that has no .lng file falls back to English, and English is what gets stored
// again.
void TestMainWindow::storedLanguageWithoutFile()
{
    QTemporaryDir ws;
    writeFile(ws.filePath(QStringLiteral("Kelmar.xml")),
              "<Conf_Settings><lastlang><language>Klingon</language></lastlang></Conf_Settings>");
    Globals g;
    {
        TFKelmareFirmWare w(g, ws.path());
        QCOMPARE(g.Language_Name, QStringLiteral("English"));
        QCOMPARE(control<QPushButton>(&w, "Btn_New")->text(), QStringLiteral("New Configuration"));
        w.close();
    }
    QCOMPARE(readSettings(ws.filePath(QStringLiteral("Kelmar.xml"))).Language_Name, QStringLiteral("English"));
}

void TestMainWindow::storedNamesStayInTheirFolders()
{
    // Names read from the settings file that would reach outside PROJECTS and LANGUAGE.
    QTemporaryDir ws;
    QVERIFY(QDir(ws.path()).mkpath(QStringLiteral("PROJECTS")));
    QVERIFY(QDir(ws.path()).mkpath(QStringLiteral("LANGUAGE")));
    QVERIFY(QDir(ws.path()).mkpath(QStringLiteral("outside")));
    // evil.lng lies in the workspace root, which "../evil" taken from LANGUAGE would reach. Its
    // STR15 line would rename Btn_New, so that text shows whether it was loaded.
    writeFile(ws.filePath(QStringLiteral("evil.lng")), "STR15 = Evil\r\n");
    writeFile(ws.filePath(QStringLiteral("Kelmar.xml")),
              "<Conf_Settings><lastproj><projectname>../outside</projectname></lastproj>"
              "<lastlang><language>../evil</language></lastlang></Conf_Settings>");
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    // "../outside" names an existing folder, yet no configuration path is set from it.
    QVERIFY(g.Conf_Path.isEmpty());
    QCOMPARE(g.Language_Name, QStringLiteral("English"));
    QCOMPARE(control<QPushButton>(&w, "Btn_New")->text(), QStringLiteral("New Configuration"));
    w.close();
}

// A LANGUAGE/English.lng overrides the built-in texts entry by entry. The "STR<n> = text" line
// with CRLF sets entry 15, the caption of Btn_New.
void TestMainWindow::languageFileChangesCaption()
{
    QTemporaryDir ws;
    QDir(ws.path()).mkdir(QStringLiteral("LANGUAGE"));
    writeFile(ws.filePath(QStringLiteral("LANGUAGE/English.lng")), "STR15 = Nuova configurazione\r\n");
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    QCOMPARE(control<QPushButton>(&w, "Btn_New")->text(), QStringLiteral("Nuova configurazione"));
}

// One row per step button from 2 to 5; Btn_New and Btn_Open work without a configuration and are
// not listed.
void TestMainWindow::stepsNeedAConfiguration_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("step 2") << "Btn_Prm_Gen";
    QTest::newRow("step 3") << "Btn_Set_BACnet_Access";
    QTest::newRow("step 4") << "Btn_DMX_Default";
    QTest::newRow("step 5") << "Btn_CreateBin";
}

void TestMainWindow::stepsNeedAConfiguration()
{
    QFETCH(QString, button);
    RecordingDialogs rec;
    QTemporaryDir ws;
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    // The button is disabled; reached anyway, the step still refuses.
    QVERIFY(!control<QPushButton>(&w, button)->isEnabled());
    // Btn_Click is called directly because the disabled button itself would ignore a click.
    w.Btn_Click(control<QPushButton>(&w, button));
    QCOMPARE(rec.errors, QStringList{QStringLiteral("Error! Project not Valid")});
    // The refusal comes before any file work: no bin folder appears under PROJECTS.
    QVERIFY(!QFileInfo::exists(ws.filePath(QStringLiteral("PROJECTS/bin"))));
}

void TestMainWindow::storedConfigurationReopens()
{
    QTemporaryDir ws;
    // mkpath of the bin folder also makes "Hall A" itself; the blank in the name must survive the
    // settings file and the paths.
    QDir(ws.path()).mkpath(QStringLiteral("PROJECTS/Hall A/bin"));
    writeFile(ws.filePath(QStringLiteral("Kelmar.xml")),
              "<Conf_Settings><lastproj><projectname>Hall A</projectname></lastproj>"
              "<lastinternet><enable_internet>1</enable_internet><enable_update>0</enable_update></lastinternet></Conf_Settings>");
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    QCOMPARE(g.Conf_Path, QDir::toNativeSeparators(ws.filePath(QStringLiteral("PROJECTS/Hall A"))));
    QCOMPARE(control<QLabel>(&w, "L_Name_Conf")->text(), QStringLiteral("Opened Configuration of the Converter : "));
    QCOMPARE(control<QLabel>(&w, "L_Name_Conf_L2")->text(), QStringLiteral("Hall A"));
    // The file paths come from Conf_Path by Set_Files, in native separators.
    QCOMPARE(g.files.ParGen_Path, QDir::toNativeSeparators(ws.filePath(QStringLiteral("PROJECTS/Hall A/ParGen.xml"))));
    QCOMPARE(g.files.DMX_Default_Values_Path,
             QDir::toNativeSeparators(ws.filePath(QStringLiteral("PROJECTS/Hall A/DMX_Default_Values.xml"))));
    // Once a configuration is open, the EDE file path follows it instead of PROJECTS.
    QCOMPARE(g.EDE_File_Path, g.Conf_Path);
    // Internet allowed but no update check asked: the timer never runs.
    QVERIFY(!control<QTimer>(&w, "Timer_Update")->isActive());
}

void TestMainWindow::unwritableSettingsToldOnce()
{
    RecordingDialogs rec;
    QTemporaryDir ws;
    // A folder where the settings file should be: no write can replace it.
    QDir(ws.path()).mkdir(QStringLiteral("Kelmar.xml"));
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    // Both the explicit save and the close follow, and exactly one error naming the file is
    // expected across the two.
    QVERIFY(!w.Save_Setting());
    w.close();
    QCOMPARE(rec.errors.size(), 1);
    QVERIFY(rec.errors.first().contains(QStringLiteral("Kelmar.xml")));
}

void TestMainWindow::webLinks()
{
    QTemporaryDir ws;
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    QList<QUrl> opened;
    // openUrl is replaced by a recorder, so the two link clicks open no browser and their URLs can
    // be checked.
    w.openUrl = [&](const QUrl &u) { opened << u; };
    w.L_TarvikClick();
    w.LL_UpdateLinkClick();
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0].path(), QStringLiteral("/HOME/default.asp"));
    QCOMPARE(opened[0].query(), QStringLiteral("frompg=RV318-K205"));
    QCOMPARE(opened[1].path(), QStringLiteral("/Home/download/download.asp"));
    QCOMPARE(opened[1].fragment(), QStringLiteral("NX318-K205"));
    // Both links go to the same host; only path, query and fragment differ.
    QCOMPARE(opened[0].host(), opened[1].host());
}

// Answers the next modal window with `action` once it is shown.
static void whenModal(std::function<void(QWidget *)> action)
{
    // A zero-delay timer runs only once the event loop turns, which first happens inside the modal
    // window that the following click opens. So whenModal must be called before that click, and
    // the action then finds the window as the active modal widget.
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        action(modal);
    });
}

void TestMainWindow::newThenOpenThroughTheSteps()
{
    RecordingDialogs rec;
    QTemporaryDir ws;
    // A second configuration that exists beforehand, so the open dialog has something else to
    // choose.
    QDir(ws.path()).mkpath(QStringLiteral("PROJECTS/Older"));
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    w.show();

    // The new-project window opens modally inside the click; this queued action fills in the name
    // and confirms it.
    whenModal([](QWidget *dlg) {
        QTest::keyClicks(control<QLineEdit>(dlg, "E_New_Proj"), QStringLiteral("Hall B"));
        control<QPushButton>(dlg, "Btn_OK")->click();
    });
    control<QPushButton>(&w, "Btn_New")->click();
    QCOMPARE(g.Conf_Name, QStringLiteral("Hall B"));
    QCOMPARE(control<QLabel>(&w, "L_Name_Conf")->text(), QStringLiteral("Opened Configuration of the Converter : "));
    QCOMPARE(control<QLabel>(&w, "L_Name_Conf_L2")->text(), QStringLiteral("Hall B"));
    // Creating a configuration also makes its bin folder.
    QVERIFY(QFileInfo(ws.filePath(QStringLiteral("PROJECTS/Hall B/bin"))).isDir());

    // Opening preselects the active one; choosing the other one activates it.
    whenModal([](QWidget *dlg) {
        auto *list = control<QListWidget>(dlg, "ListBox1");
        // The open list preselects the configuration just created before Older is chosen.
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Hall B"));
        list->setCurrentItem(list->findItems(QStringLiteral("Older"), Qt::MatchExactly).first());
        control<QPushButton>(dlg, "Btn_OK")->click();
    });
    control<QPushButton>(&w, "Btn_Open")->click();
    QCOMPARE(g.Conf_Path, QDir::toNativeSeparators(ws.filePath(QStringLiteral("PROJECTS/Older"))));
    QCOMPARE(control<QLabel>(&w, "L_Name_Conf_L2")->text(), QStringLiteral("Older"));
    QVERIFY(rec.errors.isEmpty());
}

void TestMainWindow::updateDevice_data()
{
    // parGen is the text of ParGen.xml; empty means the file is not written at all.
    QTest::addColumn<QByteArray>("parGen");
    QTest::addColumn<bool>("binIsAFile");
    QTest::addColumn<QString>("message");        // part of the one error shown; empty: none
    QTest::addColumn<bool>("banksWritten");
    QTest::addColumn<bool>("updateWindowOpens");

    QTest::newRow("no settings: BACnet/IP") << QByteArray() << false << "" << true << true;
    QTest::newRow("MS/TP") << QByteArray("<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type></Par_Gen>")
                           << false << "" << true << true;
    // A master type of 3 still writes the banks but reports an error and does not go on to the
    // update window.
    QTest::newRow("bank type 3") << QByteArray("<Par_Gen><BACnet_Master_Type>3</BACnet_Master_Type></Par_Gen>")
                                 << false << "Error with banks created!" << true << false;
    // The closing tag does not match, so the file cannot be read; the one error names ParGen.xml
    // and nothing is written.
    QTest::newRow("damaged settings") << QByteArray("<Par_Gen><BACnet_Master_Type>0</Par_Gen>")
                                      << false << "ParGen.xml" << false << false;
    // A file named bin where the folder should be stops the step with an error naming bin.
    QTest::newRow("bin is a file") << QByteArray() << true << "bin" << false << false;
}

void TestMainWindow::updateDevice()
{
    QFETCH(QByteArray, parGen);
    QFETCH(bool, binIsAFile);
    QFETCH(QString, message);
    QFETCH(bool, banksWritten);
    QFETCH(bool, updateWindowOpens);

    RecordingDialogs rec;
    QTemporaryDir ws;
    QDir(ws.path()).mkpath(QStringLiteral("PROJECTS/P"));
    const QString conf = ws.filePath(QStringLiteral("PROJECTS/P"));
    // Either a plain file or the real bin folder, as the row asks.
    if (binIsAFile)
        writeFile(conf + QStringLiteral("/bin"), "not a folder");
    else
        QDir(conf).mkdir(QStringLiteral("bin"));
    if (!parGen.isEmpty())
        writeFile(conf + QStringLiteral("/ParGen.xml"), parGen);
    writeFile(ws.filePath(QStringLiteral("Kelmar.xml")),
              "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>");
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    w.show();

    bool opened = false;
    // The modal handler is queued only when the update window is expected; otherwise no modal
    // window must appear.
    if (updateWindowOpens)
        whenModal([&](QWidget *dlg) {
            // The window is identified by its object name, then closed so the click returns.
            opened = dlg->objectName() == QStringLiteral("TFBootTCP");
            dlg->close();
        });
    control<QPushButton>(&w, "Btn_CreateBin")->click();

    QCOMPARE(opened, updateWindowOpens);
    if (message.isEmpty()) {
        QVERIFY2(rec.errors.isEmpty(), qPrintable(rec.errors.join(u'|')));
    } else {
        QCOMPARE(rec.errors.size(), 1);
        QVERIFY2(rec.errors.first().contains(message), qPrintable(rec.errors.first()));
    }
    // bank1.bin must be exactly 2560 bytes; a missing file has size 0, so the comparison is also
    // false when nothing was written.
    QCOMPARE(QFileInfo(conf + QStringLiteral("/bin/bank1.bin")).size() == 2560, banksWritten);
    QCOMPARE(QFileInfo::exists(conf + QStringLiteral("/bin/bank2.bin")), banksWritten);
}

// Waits until the window is really active, so key clicks and focus changes reach it.
static void showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

void TestMainWindow::stepsFollowTheConfiguration_data()
{
    QTest::addColumn<QString>("stored");      // configuration named by the settings file
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("first start") << "" << false << false;
    QTest::newRow("stored configuration deleted") << "Gone" << false << false;
    QTest::newRow("stored configuration reopens") << "Hall A" << true << true;
}

void TestMainWindow::stepsFollowTheConfiguration()
{
    QFETCH(QString, stored);
    QFETCH(bool, folderExists);
    QFETCH(bool, enabled);
    QTemporaryDir ws;
    if (folderExists)
        QVERIFY(QDir(ws.path()).mkpath(QStringLiteral("PROJECTS/") + stored));
    // With an empty name the element is written empty, as for a first start.
    writeFile(ws.filePath(QStringLiteral("Kelmar.xml")),
              "<Conf_Settings><lastproj><projectname>" + stored.toUtf8() + "</projectname></lastproj></Conf_Settings>");
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    const char *steps[] = {"Btn_Prm_Gen", "Btn_Set_BACnet_Access", "Btn_DMX_Default", "Btn_CreateBin"};
    for (const char *step : steps)
        QVERIFY2(control<QPushButton>(&w, step)->isEnabled() == enabled, step);
    // New and Open stay usable whatever the stored state.
    QVERIFY(control<QPushButton>(&w, "Btn_New")->isEnabled());
    QVERIFY(control<QPushButton>(&w, "Btn_Open")->isEnabled());

    // Creating a configuration opens the steps; opening an empty list closes them again.
    showActive(w);
    whenModal([](QWidget *dlg) {
        QTest::keyClicks(control<QLineEdit>(dlg, "E_New_Proj"), QStringLiteral("Fresh"));
        control<QPushButton>(dlg, "Btn_OK")->click();
    });
    control<QPushButton>(&w, "Btn_New")->click();
    for (const char *step : steps)
        QVERIFY2(control<QPushButton>(&w, step)->isEnabled(), step);
    // Removing the whole PROJECTS folder leaves the open dialog an empty list; confirming it must
    // close the steps again.
    QVERIFY(QDir(g.Projects_Dir).removeRecursively());
    whenModal([](QWidget *dlg) { control<QPushButton>(dlg, "Btn_OK")->click(); });
    control<QPushButton>(&w, "Btn_Open")->click();
    for (const char *step : steps)
        QVERIFY2(!control<QPushButton>(&w, step)->isEnabled(), step);
}

void TestMainWindow::closeButtonOutOfTabChain()
{
    QTemporaryDir ws;
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    showActive(w);
    auto *close = control<QPushButton>(&w, "Btn_Close");
    // The close button is neither default nor auto-default, so Enter or Space on another button
    // never triggers it.
    QVERIFY(!close->isDefault());
    QVERIFY(!close->autoDefault());

    // Tab all the way round from the first focus.
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first);
    QStringList chain{first->objectName()};
    // The loop is capped at 20 steps so a chain that never returns to the first widget still ends.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
        chain << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(chain, (QStringList{"Btn_Info", "Btn_Opz", "Btn_New", "Btn_Open"}));

    // Tab, Tab, Space opens a window (answered with Cancel) and leaves the configurator running.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    whenModal([](QWidget *dlg) { control<QPushButton>(dlg, "Btn_Cancel")->click(); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(w.isVisible());
    // The mouse still closes it, without a question.
    RecordingDialogs rec;
    close->click();
    QVERIFY(!w.isVisible());
    QVERIFY(rec.questions.isEmpty());
}

void TestMainWindow::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Each shortcut is tried on a fresh window; Ctrl+Q shows nothing and ends the window.
    QTest::addColumn<QString>("opens");       // the modal window shown; empty: the configurator ends
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << "TFNew_Project";
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier) << "TFOpenConf";
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "TFAbout";
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << "";
}

void TestMainWindow::shortcuts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, opens);
    QTemporaryDir ws;
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    showActive(w);
    QString shown;
    if (!opens.isEmpty())
        whenModal([&](QWidget *dlg) {
            shown = dlg->objectName();
            // reject closes the modal window so keyClick returns.
            static_cast<QDialog *>(dlg)->reject();
        });
    QTest::keyClick(&w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(shown, opens);
    QCOMPARE(w.isVisible(), !opens.isEmpty());
    // Ending through Ctrl+Q still writes the settings file.
    if (opens.isEmpty())
        QVERIFY(QFileInfo::exists(ws.filePath(QStringLiteral("Kelmar.xml"))));
}

void TestMainWindow::focusFrameOnButtons()
{
    // Every button that Tab reaches looks different while it has the focus.
    QTemporaryDir ws;
    // A configuration is opened so the step buttons are enabled and can take the focus.
    QDir(ws.path()).mkpath(QStringLiteral("PROJECTS/P"));
    writeFile(ws.filePath(QStringLiteral("Kelmar.xml")),
              "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>");
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    showActive(w);
    int checked = 0;
    for (QPushButton *b : w.findChildren<QPushButton *>()) {
        // Buttons of other windows and those Tab cannot reach are skipped.
        if (b->window() != &w || !(b->focusPolicy() & Qt::TabFocus))
            continue;
        // Focus moves to the window first, so the plain picture is taken without a focus frame on
        // the button.
        w.setFocus();
        const QImage plain = b->grab().toImage();
        b->setFocus(Qt::TabFocusReason);
        QVERIFY2(b->hasFocus(), qPrintable(b->objectName()));
        QVERIFY2(b->grab().toImage() != plain, qPrintable(b->objectName()));
        ++checked;
    }
    // Eight buttons of the main window must have been checked; a change in their number changes
    // this count.
    QCOMPARE(checked, 8);
}

void TestMainWindow::aboutLogoInsideItsFrame()
{
    QTemporaryDir ws;
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    TFAbout *about = &w.aboutWindow();
    auto *logo = control<QLabel>(about, "Image2");
    about->show();
    // The logo label's geometry is fixed; its text, drawn in its own font, must fit the label's
    // content width.
    QCOMPARE(logo->geometry(), QRect(32, 24, 81, 81));
    QVERIFY(!logo->text().isEmpty());
    const int drawn = QFontMetrics(logo->font()).horizontalAdvance(logo->text());
    QVERIFY2(drawn <= logo->contentsRect().width(), qPrintable(QString::number(drawn)));
    about->hide();
}

// The other windows are built when first used, once each, in the order of use.
void TestMainWindow::windowsBuiltOnFirstUse()
{
    RecordingDialogs rec;
    QTemporaryDir ws;
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    w.show();
    // Lists the dialogs owned directly by the main window, in the order they were made.
    const auto windows = [&w] {
        QStringList names;
        for (const QDialog *d : w.findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly))
            names << d->objectName();
        return names;
    };
    QCOMPARE(windows(), QStringList{});
    // Two rounds of the same four clicks: the second round must reuse the windows built in the
    // first.
    for (int showing = 0; showing < 2; ++showing) {
        for (const char *button : {"Btn_Open", "Btn_Info", "Btn_Opz", "Btn_New"}) {
            // Each window is rejected as soon as it is shown, so the click returns.
            whenModal([](QWidget *dlg) { static_cast<QDialog *>(dlg)->reject(); });
            control<QPushButton>(&w, button)->click();
        }
    }
    // Eight clicks leave just four windows, in the order of their first use.
    QCOMPARE(windows(), (QStringList{"TFOpenConf", "TFAbout", "TFSoftOptions", "TFNew_Project"}));
    QVERIFY(rec.errors.isEmpty());
}

// The pictures of the three top buttons are the style's own, whatever icon theme the desktop
// has, and the place where icon themes are searched for is left as it was.
void TestMainWindow::buttonPicturesWithoutIconTheme()
{
    QTemporaryDir themes;
    const QString theme = themes.filePath(QStringLiteral("red"));
    // A one-size icon theme whose three icons are plain red, so any picture taken from it is easy
    // to tell apart.
    QVERIFY(QDir().mkpath(theme + QStringLiteral("/32x32/any")));
    writeFile(theme + QStringLiteral("/index.theme"),
              "[Icon Theme]\nName=red\nDirectories=32x32/any\n[32x32/any]\nSize=32\nType=Fixed\n");
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (const char *name : {"dialog-information", "view-list-details", "window-close"})
        QVERIFY(red.save(theme + QStringLiteral("/32x32/any/%1.png").arg(QLatin1String(name))));
    const QStringList searchPaths{themes.path()};
    // The system search paths are kept so they can be restored at the end.
    const QStringList systemPaths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(QStringLiteral("red"));

    QTemporaryDir ws;
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    const QList<std::pair<const char *, QStyle::StandardPixmap>> buttons{
        {"Btn_Info", QStyle::SP_MessageBoxInformation},
        {"Btn_Opz", QStyle::SP_FileDialogDetailedView},
        {"Btn_Close", QStyle::SP_DialogCloseButton}};
    const auto middle = [](const QIcon &icon) { return icon.pixmap(32, 32).toImage().pixelColor(16, 16); };
    for (const auto &[name, standard] : buttons) {
        // The style itself answers from the theme, so the check on the buttons below means
        // something.
        QCOMPARE(middle(w.style()->standardIcon(standard)), QColor(Qt::red));   // the theme answers
        const QIcon icon = control<QPushButton>(&w, name)->icon();
        // The button shows a picture, and that picture is not the theme's red one.
        QVERIFY2(!icon.isNull() && middle(icon) != QColor(Qt::red), name);
    }
    // Building the window left the search paths unchanged.
    QCOMPARE(QIcon::themeSearchPaths(), searchPaths);
    QIcon::setThemeName(QString());
    QIcon::setThemeSearchPaths(systemPaths);
}

// The slot defined after this is still run, since it is declared in the class and moc reads that
// declaration.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

// The workspace in the About window: in the free room under the version lines, whole in the tip.
void TestMainWindow::aboutNamesTheWorkspace()
{
    QTemporaryDir tmp;
    // A deep folder with long names, so the path cannot fit the label whole.
    const QString ws = tmp.filePath(QStringLiteral("a rather long folder name/that goes on and on/workspace"));
    QVERIFY(QDir().mkpath(ws));
    Globals g;
    TFKelmareFirmWare w(g, QDir::toNativeSeparators(ws));
    TFAbout *about = &w.aboutWindow();
    about->show();
    const QLabel *label = control<QLabel>(about, "L_Workspace");
    // The tooltip carries the whole path in native separators.
    QCOMPARE(label->toolTip(), QStringLiteral("Workspace: ") + QDir::toNativeSeparators(ws));
    // The label text is shortened in the middle: it keeps the prefix at its start and the folder's
    // last name at its end.
    QVERIFY2(label->text().startsWith(QStringLiteral("Workspace: ")) && label->text().endsWith(QStringLiteral("workspace")),
             qPrintable(label->text()));
    // The shortened text fits the label's width, and the label lies inside the window.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    QVERIFY(about->rect().contains(label->geometry()));
    // No other visible widget of the About window overlaps the label.
    for (const QWidget *other : about->findChildren<QWidget *>())
        if (other != label && other->isVisible())
            QVERIFY2(!other->geometry().intersects(label->geometry()), qPrintable(other->objectName()));
    about->hide();
}
