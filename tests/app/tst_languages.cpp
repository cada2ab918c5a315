// The shipped language files: English.lng is what the generator writes, every translation sets
// every entry a window or message shows and keeps its placeholders and significant blanks, and
// choosing a language turns every window to it without a restart.
#include "Controls.h"
#include "TestDialogs.h"
#include "app/UKelmareFirmWare.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/USoftOptions.h"
#include "bacnet/UBACnetAccess.h"
#include "comm/UParGen.h"
#include "dmx/UDMXDefVal.h"
#include "update/UBootTCP.h"
#include "common/LangAdded.h"
#include "common/LangTable.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace rv318;

class TestLanguages : public QObject {
    Q_OBJECT
private slots:
    void englishIsTheGeneratorsOutput();
    void englishRoundTrips();
    void shippedFiles_data();
    void shippedFiles();
    void switchTurnsEveryWindow();
};

static QString langDir() { return QStringLiteral(RV318_SOURCE_DIR "/lang"); }

// The entries the program shows: every built-in text that is more than the one-blank filler.
static QList<int> entriesInUse()
{
    QList<int> in;
    for (int i = 0; i < LangTable::Size; ++i)
        if (builtinLangText(i) != QStringLiteral(" "))
            in << i;
    return in;
}

static QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("%\\d+"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &m : re.globalMatch(text))
        found.insert(m.captured());
    return found;
}

void TestLanguages::englishIsTheGeneratorsOutput()
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("English.lng"));
    QProcess tool;
    tool.start(QStringLiteral(RV318_LANGGEN), {QStringLiteral("english"), out});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    QFile generated(out), committed(langDir() + QStringLiteral("/English.lng"));
    QVERIFY(generated.open(QIODevice::ReadOnly));
    QVERIFY(committed.open(QIODevice::ReadOnly));
    QVERIFY2(generated.readAll() == committed.readAll(),
             "lang/English.lng differs from the built-in texts: rebuild it with the lang-english target");
}

void TestLanguages::englishRoundTrips()
{
    // Every entry read back exactly, blanks included: the pilcrows are where they must be.
    LangTable t;
    for (int i = 0; i < LangTable::Size; ++i)
        t.setText(i, QStringLiteral("\x01"));
    t.Lang_Load_File(langDir() + QStringLiteral("/English.lng"));
    for (int i : entriesInUse())
        QCOMPARE(t.text(i), builtinLangText(i));
    QCOMPARE(t.text(9), QStringLiteral("None Configuration Opened "));
    QCOMPARE(t.text(306), QStringLiteral(" / "));
}

void TestLanguages::shippedFiles_data()
{
    QTest::addColumn<QString>("language");
    for (const char *name : {"English", "Italiano", "Deutsch", "Fran\xC3\xA7" "ais", "Espa\xC3\xB1ol"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void TestLanguages::shippedFiles()
{
    QFETCH(QString, language);
    const QString file = langDir() + u'/' + language + QStringLiteral(".lng");

    // Loads as itself, without falling back to English.
    LangTable loaded;
    QString name = language;
    loaded.Lang_Load(langDir(), name);
    QCOMPARE(name, language);

    // Every entry in use is set by the file, with its placeholders and its blanks.
    LangTable t;
    for (int i = 0; i < LangTable::Size; ++i)
        t.setText(i, QStringLiteral("\x01"));
    t.Lang_Load_File(file);
    for (int i : entriesInUse()) {
        const QString english = builtinLangText(i);
        const QString text = t.text(i);
        QVERIFY2(text != QStringLiteral("\x01"), qPrintable(QStringLiteral("entry %1 missing").arg(i)));
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QStringLiteral("entry %1 blank").arg(i)));
        QVERIFY2(placeholders(text) == placeholders(english),
                 qPrintable(QStringLiteral("entry %1: placeholders of \"%2\"").arg(i).arg(text)));
        if (english.front() == u' ')
            QVERIFY2(text.front() == u' ', qPrintable(QStringLiteral("entry %1 lost its leading blank").arg(i)));
        if (english.back() == u' ')
            QVERIFY2(text.back() == u' ', qPrintable(QStringLiteral("entry %1 lost its trailing blank").arg(i)));
        QCOMPARE(loaded.text(i), text);
    }
    // The messages added beyond the original texts are translated too.
    if (language != u"English")
        for (int i = First_Added_Entry; i <= Last_Added_Entry; ++i)
            QVERIFY2(t.text(i) != builtinLangText(i), qPrintable(QString::number(i)));
    if (language != u"English")
        for (int i = First_Sheet_Entry; i <= Last_Sheet_Entry; ++i)
            QVERIFY2(t.text(i) != builtinLangText(i), qPrintable(QString::number(i)));

    // Its flag, and the one for languages without their own.
    for (const QString &flag : {language, QStringLiteral("DefaultFlag")}) {
        const QImage image(langDir() + u'/' + flag + QStringLiteral(".bmp"));
        QCOMPARE(image.size(), QSize(48, 48));
    }
    // Shipped beside the executables.
    QVERIFY(QFileInfo(QStringLiteral(RV318_BIN_DIR "/LANGUAGE/") + language + QStringLiteral(".lng")).isFile());
}

static void copyShipped(const QString &to)
{
    QDir().mkpath(to);
    const QDir from(langDir());
    for (const QString &f : from.entryList(QDir::Files))
        QVERIFY(QFile::copy(from.filePath(f), QDir(to).filePath(f)));
}

void TestLanguages::switchTurnsEveryWindow()
{
    RecordingDialogs rec;
    QTemporaryDir ws;
    copyShipped(ws.filePath(QStringLiteral("LANGUAGE")));
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    w.show();

    // Windows come into being when first used: some before the switch, which it must turn, and
    // the rest after it, which must come up in the new language.
    using Window = std::function<QDialog *()>;
    struct Case {
        const char *object;
        int caption;
        bool beforeSwitch;
        Window window;
    };
    const QList<Case> windows{
        {"TFNew_Project", 100, true, [&]() -> QDialog * { return &w.newProjectWindow(); }},
        {"TFOpenConf", 200, false, [&]() -> QDialog * { return &w.openConfWindow(); }},
        {"TFSoftOptions", 300, true, [&]() -> QDialog * { return &w.softOptionsWindow(); }},
        {"TFParGen", 400, false, [&]() -> QDialog * { return &w.parGenWindow(); }},
        {"TFBACnetAccess", 600, true, [&]() -> QDialog * { return &w.bacnetAccessWindow(); }},
        {"TFBootTCP", 2300, false, [&]() -> QDialog * { return &w.bootTCPWindow(); }},
        {"TFDMXDefVal", 2600, true, [&]() -> QDialog * { return &w.dmxDefValWindow(); }}};
    const auto windowCount = [&] { return w.findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly).size(); };
    QCOMPARE(windowCount(), 0);
    for (const Case &c : windows)
        if (c.beforeSwitch)
            QCOMPARE(c.window()->windowTitle(), builtinLangText(c.caption));
    QCOMPARE(windowCount(), 4);

    TFSoftOptions *options = &w.softOptionsWindow();
    options->FormShow();
    // Deutsch, English, Español, Français, Italiano.
    QCOMPARE(options->SL_Languages().first(), QStringLiteral("Deutsch.lng"));
    rec.answers = {true};
    options->LangClick(1);
    QCOMPARE(rec.questions.value(0), QStringLiteral("Do you want to change the Language from English to Deutsch?"));
    QCOMPARE(windowCount(), 4);

    QTemporaryDir german;
    QVERIFY(QFile::copy(langDir() + QStringLiteral("/Deutsch.lng"), german.filePath(QStringLiteral("Deutsch.lng"))));
    LangTable de;
    QString name = QStringLiteral("Deutsch");
    de.Lang_Load(german.path(), name);

    // Main window.
    QCOMPARE(control<QPushButton>(&w, "Btn_New")->text(), de.text(15));
    QCOMPARE(control<QLabel>(&w, "L_Name_Conf")->text(), de.text(9));
    QCOMPARE(control<QPushButton>(&w, "Btn_Opz")->toolTip(), de.text(13));
    // Every other window: caption, and what each shows beyond it.
    for (const Case &c : windows) {
        QDialog *dlg = c.window();
        QCOMPARE(dlg->objectName(), QString::fromLatin1(c.object));
        QCOMPARE(dlg->windowTitle(), de.text(c.caption));
        QVERIFY2(dlg->windowTitle() != builtinLangText(c.caption), c.object);
    }
    QCOMPARE(windowCount(), windows.size());
    auto *access = w.findChild<QDialog *>(QStringLiteral("TFBACnetAccess"));
    QCOMPARE(access->findChild<QPushButton *>(QStringLiteral("Btn_Cancel"))->text(), de.text(603));
    const QAbstractItemModel *read = access->findChild<QTableView *>(QStringLiteral("ACG1"))->model();
    QCOMPARE(read->headerData(3, Qt::Horizontal).toString(), de.text(611));
    QCOMPARE(options->findChild<QLabel *>(QStringLiteral("L_Sel_Lang"))->text(), de.text(304) + QStringLiteral("Deutsch"));
    // Messages read the table when they are shown.
    rec.clear();
    w.Btn_Click(control<QPushButton>(&w, "Btn_Prm_Gen"));
    QCOMPARE(rec.errors, QStringList{de.text(18)});
    QCOMPARE(de.text(18), QStringLiteral("Fehler! Projekt ungültig"));
}

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
