// The update check against a real HTTP server on 127.0.0.1: answers, failures, bounds, the
// request as the server sees it, and the main window's timer around it.
#include "Controls.h"
#include "LocalHttpServer.h"
#include "TestDialogs.h"
#include "app/UKelmareFirmWare.h"
#include "app/UpdateCheck.h"
#include "app/VersionCheck.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace rv318;

// Qt Test runs each private slot as one test case, and a slot ending in _data fills the rows that
// its namesake is run once for.
class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void requestAsTheServerSeesIt();
    void neverAnswered();
    void endlessAnswer();
    void redirects_data();
    void redirects();
    void checksAreJoined();
    void timerChecksInTheBackground();
};

// Runs one check and waits for its answer; -1 when none came within `waitMs`.
static int checkOnce(UpdateCheck &check, int waitMs = 15000)
{
    // -1 means that no answer has come yet, so it stays apart from both answers, 0 for not newer
    // and 1 for newer. The wait ends as soon as the callback writes either one.
    int result = -1;
    // A local context per call. checksAreJoined expects an answer whose context is already
    // destroyed to be dropped, so a late answer cannot reach the lambda that writes this
    // function's `result` after it has returned.
    QObject context;
    check.Check_Version(&context, [&](bool newer) { result = newer ? 1 : 0; });
    (void)QTest::qWaitFor([&] { return result != -1; }, waitMs);
    return result;
}

void TestUpdateCheck::answers_data()
{
    // The status and body the local server replies with, and whether the check should call that
    // answer newer.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("newer");
    // A body of "VER. 1.001" counts as newer and "VER. 1.000" does not. The version test in the
    // same suite prints "rv318-configurator 1.000" for the program's own version.
    QTest::newRow("newer") << 200 << QByteArray("VER. 1.001") << true;
    QTest::newRow("same") << 200 << QByteArray("VER. 1.000") << false;
    // Lower case plus a trailing blank: the unknown-product answer still has to be recognised, and
    // it is not newer.
    QTest::newRow("none") << 200 << QByteArray("ver. 0.000 ") << false;
    QTest::newRow("empty") << 200 << QByteArray() << false;
    // These two rows carry a version above any real one, so a true answer here would mean the body
    // was read despite the error status.
    QTest::newRow("404 with a version in the page") << 404 << QByteArray("VER. 9.999") << false;
    QTest::newRow("server error") << 500 << QByteArray("VER. 9.999") << false;
}

void TestUpdateCheck::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, newer);
    // Each row gets its own server, so no status, body or request count carries over from the row
    // before.
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.status = status;
    server.body = body;
    UpdateCheck check;
    check.setServer(server.url());
    QCOMPARE(checkOnce(check), newer ? 1 : 0);
    // Once the answer has been given the check is finished, which the next Check_Version call
    // depends on.
    QVERIFY(!check.running());
}

void TestUpdateCheck::requestAsTheServerSeesIt()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.body = "VER. 1.000";
    server.extraHeaders = "Set-Cookie: session=abc; Path=/\r\n";
    UpdateCheck check;
    check.setServer(server.url());
    // Two checks are made so that a cookie kept from the first answer would show up in the second
    // request.
    checkOnce(check);
    checkOnce(check);
    QCOMPARE(server.requests.size(), 2);
    for (const LocalHttpServer::Request &r : std::as_const(server.requests)) {
        QCOMPARE(r.method, QByteArray("GET"));
        // The path and query are those of versionQueryUrl, put after the server's own URL.
        QCOMPARE(r.target, QByteArray("/home/download/GetversionSW.asp?nomesw=RV318-K205"));
        QCOMPARE(r.headers.value("accept"), QByteArray(Http_Accept));
        QCOMPARE(r.headers.value("user-agent"), QByteArray(Http_User_Agent));
        // The Host header has to carry the port that listen() bound, not only the address.
        QCOMPARE(r.headers.value("host"), QByteArray("127.0.0.1:") + QByteArray::number(server.port()));
        // The cookie the server set is never sent back.
        QVERIFY(!r.headers.contains("cookie"));
    }
}

void TestUpdateCheck::neverAnswered()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.mode = LocalHttpServer::Hang;
    UpdateCheck check;
    // By default the time-out is the shared constant, which is 10000 ms according to
    // tst_versioncheck. It is cut to 1500 here so the test does not wait ten seconds.
    QCOMPARE(check.timeoutMs(), Version_Check_Timeout_Ms);
    check.setServer(server.url());
    check.setTimeoutMs(1500);

    // The event loop keeps running while the server hangs.
    int ticks = 0;
    // A 50 ms ticker gets about 28 ticks in the 1400 ms or more that the check takes. Needing 15
    // leaves room for slack, while an event loop blocked by the check would give close to none.
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QElapsedTimer clock;
    clock.start();
    int result = -1;
    QObject context;
    check.Check_Version(&context, [&](bool newer) { result = newer; });
    // Under 500 ms shows that Check_Version returned without waiting for the network.
    QVERIFY(clock.elapsed() < 500);
    QVERIFY(check.running());
    QTRY_VERIFY_WITH_TIMEOUT(result != -1, 10000);
    QCOMPARE(result, 0);
    // The lower bound of 1400 allows for timer slack around 1500. Staying under 5000 shows that
    // the 1500 ms setting applied and not the 10000 ms default.
    QVERIFY2(clock.elapsed() >= 1400 && clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(ticks >= 15, qPrintable(QString::number(ticks)));
    // Exactly one request shows that a time-out is not retried.
    QCOMPARE(server.requests.size(), 1);
}

void TestUpdateCheck::endlessAnswer()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.mode = LocalHttpServer::Endless;
    UpdateCheck check;
    check.setServer(server.url());
    QElapsedTimer clock;
    clock.start();
    // An answer that never ends still gives an answer, and that answer is not newer.
    QCOMPARE(checkOnce(check), 0);
    // Given up as soon as the answer outgrew the cap, long before the time-out.
    QVERIFY2(clock.elapsed() < Version_Check_Timeout_Ms / 2, qPrintable(QString::number(clock.elapsed())));
    // The server's count of bytes sent must stay below 64 << 20 = 67,108,864. This shows that the
    // client stopped reading and did not take in the whole stream.
    QTRY_VERIFY(server.bytesStreamed < (64 << 20));
}

void TestUpdateCheck::redirects_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("newer");
    // A same-host redirect is followed: one request is made for the 302 and one for /moved, whose
    // "VER. 1.001" body gives true.
    QTest::newRow("same host") << "127.0.0.1" << 2 << true;
    // Another name, even for this machine, is another host: not followed.
    QTest::newRow("other host") << "localhost" << 1 << false;
}

void TestUpdateCheck::redirects()
{
    QFETCH(QString, host);
    QFETCH(int, requests);
    QFETCH(bool, newer);
    LocalHttpServer server;
    QVERIFY(server.listen());
    // The queued reply goes out first: a 302 with a Location header and an empty body. The later
    // request gets the ordinary status and body.
    server.queued << LocalHttpServer::Reply{
        302, QStringLiteral("Location: http://%1:%2/moved\r\n").arg(host).arg(server.port()).toLatin1(), {}};
    // The moved page answers like the server itself.
    server.body = "VER. 1.001";
    UpdateCheck check;
    check.setServer(server.url());
    QCOMPARE(checkOnce(check) == 1, newer);
    QCOMPARE(server.requests.size(), requests);
    // A second request, whose target is checked, exists only in the followed row.
    if (requests == 2)
        QCOMPARE(server.requests.last().target, QByteArray("/moved"));
}

void TestUpdateCheck::checksAreJoined()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.body = "VER. 1.001";
    UpdateCheck check;
    check.setServer(server.url());
    QList<bool> answers;
    QObject context;
    // Heap-allocated so that it can be deleted while its check is still waiting.
    auto *gone = new QObject;
    check.Check_Version(&context, [&](bool n) { answers << n; });
    check.Check_Version(gone, [&](bool n) { answers << n; });
    check.Check_Version(&context, [&](bool n) { answers << n; });
    // Deleted before the event loop runs again, so the answer cannot reach this context first.
    delete gone;
    QTRY_COMPARE(answers.size(), 2);
    QCOMPARE(answers, (QList<bool>{true, true}));
    // One request for three calls: the second and third calls joined the running check instead of
    // starting their own. Only the two live contexts get its true answer.
    QCOMPARE(server.requests.size(), 1);
}

void TestUpdateCheck::timerChecksInTheBackground()
{
    // `rec` is checked at the end to show that the background checks raised no error dialog.
    RecordingDialogs rec;
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.mode = LocalHttpServer::Hang;
    // The workspace's Kelmar.xml turns on internet and update, and with it the window starts with
    // its update timer running.
    QTemporaryDir ws;
    {
        QFile f(ws.filePath(QStringLiteral("Kelmar.xml")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    }
    // The window works with `g`, and Enable_Update is later switched off in it while a check is
    // running.
    Globals g;
    TFKelmareFirmWare w(g, ws.path());
    w.updateCheck().setServer(server.url());
    w.updateCheck().setTimeoutMs(1000);
    QTimer *timer = control<QTimer>(&w, "Timer_Update");
    QLabel *link = control<QLabel>(&w, "LL_Update");
    QVERIFY(timer->isActive());
    // The first tick comes after 60000 ms, one minute. After each answer the timer rests at
    // 7200000 ms, two hours.
    QCOMPARE(timer->interval(), 60000);

    // A hanging server: the tick returns at once and the timer rests until the answer.
    QElapsedTimer clock;
    clock.start();
    // The slot is called directly so the test need not wait a minute for the timer.
    w.Timer_UpdateTimer();
    QVERIFY(clock.elapsed() < 500);
    // The timer is stopped while the check is running, so a further tick cannot start a second
    // check.
    QVERIFY(!timer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(timer->isActive(), 10000);
    QCOMPARE(timer->interval(), 7200000);
    // A timed-out check counts as not newer, so the link stays hidden.
    QVERIFY(link->isHidden());

    server.mode = LocalHttpServer::Answer;
    server.body = "VER. 1.001";
    w.Timer_UpdateTimer();
    QTRY_VERIFY(!link->isHidden());
    QCOMPARE(link->text(), QStringLiteral("New Version Available. Click Here for more Details"));
    QList<QUrl> opened;
    // The window's openUrl is replaced so that the click records its URL and does not open it.
    w.openUrl = [&](const QUrl &u) { opened << u; };
    w.LL_UpdateLinkClick();
    // The download link is built on the same server as the check, which the matching port shows.
    QCOMPARE(opened.value(0).port(), int(server.port()));
    QCOMPARE(opened.value(0).path(), QStringLiteral("/Home/download/download.asp"));

    server.body = "VER. 1.000";
    w.Timer_UpdateTimer();
    // An answer that is the same version hides the link again, and the timer starts once more.
    QTRY_VERIFY(link->isHidden());
    QVERIFY(timer->isActive());

    // Turned off while the server was asked: the answer does not re-arm the timer.
    server.mode = LocalHttpServer::Hang;
    w.Timer_UpdateTimer();
    // Switched off after the tick has started the check but before the answer comes.
    g.Enable_Update = false;
    // Waits for the 1000 ms time-out to end the check.
    QTRY_VERIFY_WITH_TIMEOUT(!w.updateCheck().running(), 10000);
    QVERIFY(!timer->isActive());
    QVERIFY(rec.errors.isEmpty());
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
