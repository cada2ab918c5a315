// The software options window: the language page, choosing a language, the connection page's
// rules, the manual update check, OK and Cancel, and its place behind the main window's button.
#include "Controls.h"
#include "LocalHttpServer.h"
#include "TestDialogs.h"
#include "app/SettingsFile.h"
#include "app/UKelmareFirmWare.h"
#include "app/USoftOptions.h"
#include "app/UpdateCheck.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace rv318;

class TestSoftOptions : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void languagePage_data();
    void languagePage();
    void paging();
    void flags();
    void chooseLanguage_data();
    void chooseLanguage();
    void updateCheckBox_data();
    void updateCheckBox();
    void manualCheck_data();
    void manualCheck();
    void openedFromTheMainWindow_data();
    void openedFromTheMainWindow();
};

// Records a test failure when the file cannot be opened for writing.
static void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A workspace whose LANGUAGE folder holds `languages` (each setting entry 300 to its own name).
struct Workspace {
    // The temporary folder is declared before g, so the folder exists when the constructor points
    // g at it.
    QTemporaryDir dir;
    Globals g;
    UpdateCheck check;
    explicit Workspace(const QStringList &languages = {})
    {
        // setExeDir sets Language_Dir from the executable folder, so the LANGUAGE folder lives
        // inside the temporary folder.
        g.setExeDir(dir.path());
        QDir().mkpath(g.Language_Dir);
        for (const QString &name : languages)
            writeFile(QDir(g.Language_Dir).filePath(name + QStringLiteral(".lng")),
                      "STR300 = " + name.toUtf8() + "\r\nSTR304 = Lingua: \xB6\r\n");
    }
    QString languageFile(const QString &name) const { return QDir(g.Language_Dir).filePath(name); }
};

template <typename T> static T *child(QWidget &w, const QString &name) { return control<T>(&w, name); }

// Returns the names in the six language slots L_L1 to L_L6, in slot order, skipping hidden slots,
// so it shows what the current page offers.
static QStringList slotNames(TFSoftOptions &w)
{
    QStringList names;
    for (int k = 1; k <= 6; ++k) {
        auto *l = child<QLabel>(w, QStringLiteral("L_L%1").arg(k));
        if (!l->isHidden())
            names << l->text();
    }
    return names;
}

void TestSoftOptions::layout()
{
    Workspace ws;
    TFSoftOptions w(ws.g, ws.check);
    QCOMPARE(w.size(), QSize(509, 373));
    QCOMPARE(w.windowTitle(), QStringLiteral("Software Options"));
    // These fixed positions show that the controls keep their design places.
    QCOMPARE(child<QPushButton>(w, QStringLiteral("Btn_Check_Update"))->geometry(), QRect(36, 78, 204, 28));
    QCOMPARE(child<QLabel>(w, QStringLiteral("I_L2"))->geometry(), QRect(26, 94, 48, 48));
    QCOMPARE(child<QLabel>(w, QStringLiteral("L_L6"))->pos(), QPoint(310, 164));
    QCOMPARE(child<QPushButton>(w, QStringLiteral("Btn_Next"))->geometry(), QRect(379, 205, 110, 28));
    // Before a list is built the page label reads page 1 of 1.
    QCOMPARE(child<QLabel>(w, QStringLiteral("L_Page_Lang"))->text(), QStringLiteral("Page 1 / 1"));
}

void TestSoftOptions::languagePage_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("page1");
    QTest::addColumn<QString>("pageLabel");
    QTest::addColumn<bool>("next");

    const QStringList seven{"G", "b", "C", "d", "E", "f", "A"};
    QTest::newRow("seven: two pages, sorted without regard to case")
        << seven << QStringList{"A", "b", "C", "d", "E", "f"} << "Page 1 / 2" << true;
    QTest::newRow("six: one page") << QStringList{"A", "B", "C", "D", "E", "F"}
                                   << QStringList{"A", "B", "C", "D", "E", "F"} << "Page 1 / 1" << false;
    QTest::newRow("two") << QStringList{"Italiano", "Deutsch"} << QStringList{"Deutsch", "Italiano"}
                         << "Page 1 / 1" << false;
    // No language file at all: English, the built-in texts, rather than an empty slot.
    QTest::newRow("none") << QStringList{} << QStringList{"English"} << "Page 1 / 1" << false;
}

void TestSoftOptions::languagePage()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, page1);
    QFETCH(QString, pageLabel);
    QFETCH(bool, next);
    Workspace ws(files);
    TFSoftOptions w(ws.g, ws.check);
    // FormShow is called directly to build the language list as showing the window would.
    w.FormShow();
    QCOMPARE(slotNames(w), page1);
    QCOMPARE(child<QLabel>(w, QStringLiteral("L_Page_Lang"))->text(), pageLabel);
    QVERIFY(child<QPushButton>(w, QStringLiteral("Btn_Prev"))->isHidden());
    QCOMPARE(!child<QPushButton>(w, QStringLiteral("Btn_Next"))->isHidden(), next);
    // The label names English because no language has been chosen yet.
    QCOMPARE(child<QLabel>(w, QStringLiteral("L_Sel_Lang"))->text(), QStringLiteral("Selected Language : English"));
    QCOMPARE(child<QTabWidget>(w, QStringLiteral("PC_Options"))->currentWidget()->objectName(),
             QStringLiteral("TS_Language"));
}

void TestSoftOptions::paging()
{
    Workspace ws({"A", "B", "C", "D", "E", "F", "G", "Locked"});
    // Locked.lng is made read-only by taking away the owner's write permission; a read-only file
    // is not offered, so seven languages remain.
    QVERIFY(QFile::setPermissions(ws.languageFile(QStringLiteral("Locked.lng")), QFileDevice::ReadOwner));
    TFSoftOptions w(ws.g, ws.check);
    w.FormShow();
    auto *prev = child<QPushButton>(w, QStringLiteral("Btn_Prev"));
    auto *next = child<QPushButton>(w, QStringLiteral("Btn_Next"));
    auto *label = child<QLabel>(w, QStringLiteral("L_Page_Lang"));

    next->click();
    QCOMPARE(w.Show_Page(), 2);
    QCOMPARE(slotNames(w), QStringList{"G"}); // the read-only file is not offered
    QCOMPARE(label->text(), QStringLiteral("Page 2 / 2"));
    QVERIFY(!prev->isHidden());
    QVERIFY(next->isHidden());
    // The slot is called directly because the Next button is hidden on the last page.
    w.Btn_NextClick(); // past the last page: stays
    QCOMPARE(w.Show_Page(), 2);

    prev->click();
    QCOMPARE(w.Show_Page(), 1);
    QCOMPARE(slotNames(w).size(), 6);
    QVERIFY(prev->isHidden());
    w.Btn_PrevClick();
    QCOMPARE(w.Show_Page(), 1);

    // Each showing starts again on page 1.
    next->click();
    // FormShow returns to page 1 even though page 2 was showing.
    w.FormShow();
    QCOMPARE(w.Show_Page(), 1);
}

void TestSoftOptions::flags()
{
    Workspace ws({"Deutsch", "Italiano", "Klingon"});
    // A flag on a background: the colour of the bottom-left pixel is see-through.
    QImage red(48, 48, QImage::Format_RGB32);
    red.fill(Qt::white);
    QPainter(&red).fillRect(0, 0, 48, 40, QColor(200, 0, 0));
    QVERIFY(red.save(ws.languageFile(QStringLiteral("Italiano.bmp")), "BMP"));
    TFSoftOptions w(ws.g, ws.check);

    // Without DefaultFlag.bmp a language without its flag shows its name alone.
    w.FormShow();
    QCOMPARE(slotNames(w), (QStringList{"Deutsch", "Italiano", "Klingon"}));
    QVERIFY(child<QLabel>(w, QStringLiteral("I_L1"))->isHidden());
    QVERIFY(!child<QLabel>(w, QStringLiteral("I_L2"))->isHidden());
    QCOMPARE(child<QLabel>(w, QStringLiteral("I_L2"))->pixmap().size(), QSize(48, 48));
    QVERIFY(child<QLabel>(w, QStringLiteral("I_L4"))->isHidden()); // no fourth language

    // The default flag is grey with a blue square in the top-left corner; grey is the colour of
    // its bottom-left pixel, so only the blue stays visible.
    QImage grey(48, 48, QImage::Format_RGB32);
    grey.fill(QColor(90, 90, 90));
    QPainter(&grey).fillRect(0, 0, 10, 10, QColor(Qt::blue));
    QVERIFY(grey.save(ws.languageFile(QStringLiteral("DefaultFlag.bmp")), "BMP"));
    // Calling FormShow again reads the folder again, so it finds the default flag added after the
    // first showing.
    w.FormShow();
    for (const char *slot : {"I_L1", "I_L3"}) {
        auto *flag = child<QLabel>(w, QString::fromLatin1(slot));
        QVERIFY(!flag->isHidden());
        QCOMPARE(flag->pixmap().toImage().pixelColor(2, 2), QColor(Qt::blue));
    }
    const QImage shown = child<QLabel>(w, QStringLiteral("I_L2"))->pixmap().toImage();
    QCOMPARE(shown.pixelColor(2, 2), QColor(200, 0, 0));
    // Pixel (2, 45) lies in the white bottom band of the Italiano flag, so it is fully
    // see-through, while the red at (2, 2) is kept.
    QCOMPARE(shown.pixelColor(2, 45).alpha(), 0);
}

void TestSoftOptions::chooseLanguage_data()
{
    // Each row gives the answers to the confirmation questions, whether OK or Cancel is pressed,
    // and the results expected afterwards.
    QTest::addColumn<QList<bool>>("answers");   // Yes/No to each confirmation
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("inUse");         // Language_In_Use after the clicks
    QTest::addColumn<QString>("stored");        // Language_Name after OK or Cancel
    QTest::addColumn<QString>("caption");       // the texts in effect

    QTest::newRow("yes, OK") << QList<bool>{true} << true << "Italiano" << "Italiano" << "Italiano";
    // After Yes the texts of the new language are already in effect, and Cancel does not undo
    // them; it only leaves the stored name unchanged.
    QTest::newRow("yes, Cancel: texts stay, the name does not")
        << QList<bool>{true} << false << "Italiano" << "English" << "Italiano";
    QTest::newRow("no") << QList<bool>{false} << true << "English" << "English" << "Software Options";
}

void TestSoftOptions::chooseLanguage()
{
    QFETCH(QList<bool>, answers);
    QFETCH(bool, ok);
    QFETCH(QString, inUse);
    QFETCH(QString, stored);
    QFETCH(QString, caption);
    RecordingDialogs rec;
    rec.answers = answers;
    Workspace ws({"Deutsch", "Italiano"});
    TFSoftOptions w(ws.g, ws.check);
    int changes = 0;
    // The hook replaces the language change so that the test can count the calls, while Set_Lang
    // still applies the texts.
    w.Change_Language = [&] {
        ++changes;
        w.Set_Lang();
    };
    w.show();
    w.FormShow();
    // A click on the name of slot 2.
    QTest::mouseClick(child<QLabel>(w, QStringLiteral("L_L2")), Qt::LeftButton);
    QCOMPARE(rec.questions, QStringList{QStringLiteral("Do you want to change the Language from English to Italiano?")});
    QCOMPARE(w.Language_In_Use(), inUse);
    // The texts are changed only after a Yes answer.
    QCOMPARE(changes, answers.first() ? 1 : 0);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(ws.g.Language_Name, QStringLiteral("English")); // not before OK
    if (answers.first())
        QCOMPARE(child<QLabel>(w, QStringLiteral("L_Sel_Lang"))->text(), QStringLiteral("Lingua: Italiano"));

    child<QPushButton>(w, ok ? QStringLiteral("Btn_OK") : QStringLiteral("Btn_Cancel"))->click();
    QCOMPARE(w.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(ws.g.Language_Name, stored);
    // Text 300 is the window title in the new language files, so it shows which texts remain in
    // effect after the window closes.
    QCOMPARE(ws.g.lang(300), caption);
}

void TestSoftOptions::updateCheckBox_data()
{
    // The update box is enabled only when the internet box is ticked, and the check button is
    // enabled only when both are ticked.
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("updateEnabled");
    QTest::addColumn<bool>("checkEnabled");
    QTest::newRow("neither") << false << false << false << false;
    QTest::newRow("update alone") << false << true << false << false;
    QTest::newRow("internet alone") << true << false << true << false;
    QTest::newRow("both") << true << true << true << true;
}

void TestSoftOptions::updateCheckBox()
{
    QFETCH(bool, internet);
    QFETCH(bool, update);
    QFETCH(bool, updateEnabled);
    QFETCH(bool, checkEnabled);
    Workspace ws;
    TFSoftOptions w(ws.g, ws.check);
    auto *cbCon = child<QCheckBox>(w, QStringLiteral("CB_En_Con"));
    auto *cbUpdate = child<QCheckBox>(w, QStringLiteral("CB_Update"));
    auto *button = child<QPushButton>(w, QStringLiteral("Btn_Check_Update"));

    // From the stored values on showing...
    ws.g.Enable_Internet = internet;
    ws.g.Enable_Update = update;
    w.FormShow();
    QCOMPARE(cbUpdate->isEnabled(), updateEnabled);
    QCOMPARE(button->isEnabled(), checkEnabled);
    QCOMPARE(cbUpdate->isChecked(), update); // the rules never change a tick

    // ... and from the ticks as the user sets them.
    ws.g.Enable_Internet = ws.g.Enable_Update = false;
    w.FormShow();
    cbCon->setChecked(internet);
    cbUpdate->setChecked(update);
    QCOMPARE(cbUpdate->isEnabled(), updateEnabled);
    QCOMPARE(button->isEnabled(), checkEnabled);
    QCOMPARE(cbUpdate->isChecked(), update);
}

void TestSoftOptions::manualCheck_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");
    // "VER. 1.001" counts as newer than the version running here and "VER. 1.000" as the same. A
    // server that never answers gives the same message as the same version, and no error.
    QTest::newRow("newer") << int(LocalHttpServer::Answer) << QByteArray("VER. 1.001")
                           << "New Version Available. Click Here for more Details";
    QTest::newRow("same") << int(LocalHttpServer::Answer) << QByteArray("VER. 1.000") << "No Update Available";
    QTest::newRow("never answered") << int(LocalHttpServer::Hang) << QByteArray() << "No Update Available";
}

void TestSoftOptions::manualCheck()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    RecordingDialogs rec;
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.mode = LocalHttpServer::Mode(mode);
    server.body = answer;
    Workspace ws;
    ws.check.setServer(server.url());
    // The one-second timeout keeps the row in which the server never answers short; the wait below
    // allows ten seconds.
    ws.check.setTimeoutMs(1000);
    ws.g.Enable_Internet = ws.g.Enable_Update = true;
    TFSoftOptions w(ws.g, ws.check);
    QList<QUrl> opened;
    // Links are recorded instead of being opened in a browser.
    w.openUrl = [&](const QUrl &u) { opened << u; };
    w.FormShow();
    auto *button = child<QPushButton>(w, QStringLiteral("Btn_Check_Update"));
    auto *result = child<QLabel>(w, QStringLiteral("LL_Check_Update"));
    QVERIFY(result->isHidden());

    button->click();
    // Checking: said so, and the button waits; nothing blocks.
    QVERIFY(!button->isEnabled());
    QVERIFY(!result->isHidden());
    QCOMPARE(result->text(), QStringLiteral("Checking for a new version..."));
    // Unticking and ticking again does not free the button while the check runs.
    child<QCheckBox>(w, QStringLiteral("CB_Update"))->setChecked(false);
    child<QCheckBox>(w, QStringLiteral("CB_Update"))->setChecked(true);
    QVERIFY(!button->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(!w.checkRunning(), 10000);
    QCOMPARE(result->text(), shown);
    QVERIFY(button->isEnabled());
    QVERIFY(rec.errors.isEmpty());

    w.LL_Check_UpdateLinkClick();
    // A link is opened only when a newer version was found.
    QCOMPARE(opened.size(), answer == "VER. 1.001" ? 1 : 0);
    if (!opened.isEmpty()) {
        // The link is built on the check server's host, which here is the local test server.
        QCOMPARE(opened.first().host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(opened.first().fragment(), QStringLiteral("NX318-K205"));
    }
    // The next showing starts without a result.
    w.FormShow();
    QVERIFY(result->isHidden());
}

void TestSoftOptions::openedFromTheMainWindow_data()
{
    // Rows vary whether an open configuration exists and whether the options window is closed with
    // OK or Cancel.
    QTest::addColumn<bool>("configuration");
    QTest::addColumn<bool>("ok");
    QTest::newRow("no configuration, OK") << false << true;
    QTest::newRow("configuration, OK") << true << true;
    QTest::newRow("Cancel") << false << false;
}

void TestSoftOptions::openedFromTheMainWindow()
{
    QFETCH(bool, configuration);
    QFETCH(bool, ok);
    RecordingDialogs rec;
    QTemporaryDir ws;
    if (configuration) {
        // The configuration folder and a Kelmar.xml naming it let the main window start with Hall
        // open.
        QVERIFY(QDir(ws.path()).mkpath(QStringLiteral("PROJECTS/Hall/bin")));
        writeFile(ws.filePath(QStringLiteral("Kelmar.xml")),
                  "<Conf_Settings><lastproj><projectname>Hall</projectname></lastproj></Conf_Settings>");
    }
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    w.show();
    QTimer *timer = control<QTimer>(&w, "Timer_Update");
    // At start the stored settings leave the internet off, so the update timer is not running.
    QVERIFY(!timer->isActive());
    // The file is removed after start-up, so if it exists at the end it must have been written by
    // OK.
    QFile::remove(ws.filePath(QStringLiteral("Kelmar.xml")));

    bool opened = false;
    // With no context object the timer runs in the nested event loop of the modal options window
    // that the click below opens; it ticks four boxes and then presses OK or Cancel.
    QTimer::singleShot(0, [&] {
        QWidget *dlg = QApplication::activeModalWidget();
        QVERIFY(dlg);
        opened = dlg->objectName() == QStringLiteral("TFSoftOptions");
        for (const char *box : {"CB_En_Con", "CB_Update", "CB_Soft_Set_Jump_Table", "CB_DoubleClick_Auto_Size"})
            dlg->findChild<QCheckBox *>(QString::fromLatin1(box))->setChecked(true);
        dlg->findChild<QPushButton *>(ok ? QStringLiteral("Btn_OK") : QStringLiteral("Btn_Cancel"))->click();
    });
    // click() returns only after the options window has closed.
    control<QPushButton>(&w, "Btn_Opz")->click();
    QVERIFY(opened);
    QVERIFY(rec.errors.isEmpty());

    QCOMPARE(g.Enable_Internet, ok);
    QCOMPARE(g.Enable_Update, ok);
    QCOMPARE(g.Opt_Enter_Next_Cell, ok);
    QCOMPARE(g.Opt_Auto_Size_Cols, ok);
    QCOMPARE(timer->isActive(), ok);
    // The interval is one minute whether or not the timer was started.
    QCOMPARE(timer->interval(), 60000);
    // OK saves the settings at once; Cancel writes nothing.
    QCOMPARE(QFileInfo::exists(ws.filePath(QStringLiteral("Kelmar.xml"))), ok);
    if (ok) {
        const Settings s = readSettings(ws.filePath(QStringLiteral("Kelmar.xml")));
        QVERIFY(s.Enable_Internet && s.Enable_Update);
        // The saved file keeps the name of the open configuration, or an empty name when there is
        // none.
        QCOMPARE(s.Conf_Name, configuration ? QStringLiteral("Hall") : QString());
    }
}

QTEST_MAIN(TestSoftOptions)
#include "tst_softoptions.moc"
