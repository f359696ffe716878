/*
 * Tests the update notes window: its widgets and window flags, recentring on the primary screen at
 * every show, closing that deletes the window without ending the program, links where only web
 * addresses leave for the browser, and notes HTML that cannot pull in local files, pipes, devices,
 * network pictures or dropped data. init points the http, https, file and mailto handlers of
 * QDesktopServices at this object's openUrl slot, so a followed link is recorded in opened instead
 * of launched, and cleanup removes those handlers again. Tests that could hang or grow without
 * bound run under a Watchdog.
 */
#include "tests/support/watchdog.h"
#include "ui/updatewindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// The update notes window: its make-up, its place on the screen, and what the notes may do.
class UpdateWindowTest : public QObject
{
    Q_OBJECT
  public Q_SLOTS:
    // Stands in for the player's web browser.
    void openUrl(const QUrl &url) { opened << url; }

  private:
    // Filled only through openUrl while the handlers from init are set; init empties it, so each
    // test sees just its own clicks.
    QList<QUrl> opened;

    // Gives a point inside the first match of anchorText in the browser's viewport, so a simulated
    // click lands on the link. The cursor is moved one character past the start of the match, so
    // the rectangle is that of a character inside the anchor rather than its left edge, which
    // could belong to the text before it. The text is expected to be in the document.
    static QPoint anchorPosition(QTextBrowser *browser, const QString &anchorText)
    {
        const QTextCursor found = browser->document()->find(anchorText);
        QTextCursor inside = found;
        inside.setPosition(found.selectionStart() + 1);
        return browser->cursorRect(inside).center();
    }

  private Q_SLOTS:
    void init()
    {
        opened.clear();
        // setUrlHandler with the slot name makes QDesktopServices::openUrl for these schemes call
        // this object's openUrl instead of the system.
        for (const char *scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
    }

    void cleanup()
    {
        // Unsetting restores the default handling, so nothing is forwarded to this object once the
        // test function has ended.
        for (const char *scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void madeUpAsAStayOnTopNotesView()
    {
        UpdateWindow window;
        // The ampersand marks C as the button's keyboard mnemonic.
        QCOMPARE(window.closeButton->text(), QStringLiteral("닫기(&C)"));
        QVERIFY(window.notesBrowser->isReadOnly());
        QVERIFY(!window.notesBrowser->acceptDrops());
        QCOMPARE(window.minimumSize(), QSize(250, 300));
        QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!window.testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(window.isWindow());
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Masks and compares instead of testFlag, so every bit of Qt::SubWindow must be set,
        // including the bit it shares with Qt::Window.
        QCOMPARE(window.windowFlags() & Qt::SubWindow, Qt::WindowFlags(Qt::SubWindow));
        QCOMPARE(window.closeButton->parentWidget(), &window);
        QCOMPARE(window.notesBrowser->parentWidget(), &window);
    }

    void centredOnThePrimaryScreenEachTimeItShows()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        UpdateWindow window;
        // An odd width and height check the integer halving: with width 401 and an available area
        // 1920 wide at x 0, the left edge must be 960 - 200 = 760.
        for (const QSize size : {QSize(250, 300), QSize(401, 333)}) {
            window.resize(size);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QSize shown = window.size();
            QCOMPARE(window.pos(),
                     QPoint(available.x() + available.width() / 2 - shown.width() / 2,
                            available.y() + available.height() / 2 - shown.height() / 2));
            // Moving the window away and hiding it before the next size proves that the centring
            // happens at each show and not only at the first one.
            window.move(3, 4);
            window.hide();
        }
    }

    void closeButtonDeletesTheWindowButNeverEndsTheProgram()
    {
        // Precondition: the application quits when its last window closes, so only the window's
        // missing WA_QuitOnClose keeps the loop running.
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        QPointer<UpdateWindow> window = new UpdateWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // Were it the last window that keeps the program, the loop would end with 0 at once.
        QTimer::singleShot(0, window,
                           [&] { QTest::mouseClick(window->closeButton, Qt::LeftButton); });
        // If the close had ended the program, exec would already have returned 0; reaching this
        // timer's 7 shows the loop survived the close.
        QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7);
        // WA_DeleteOnClose deletes the window through the event loop, so QTRY_VERIFY keeps
        // processing events until the QPointer turns null or its timeout passes.
        QTRY_VERIFY(window.isNull());
    }

    void onlyWebLinksLeaveForTheBrowser()
    {
        UpdateWindow window;
        const QString notes = QStringLiteral(
            "<h3>0.5.4.0</h3><p><a href=\"https://orvane.example/notes\">자세히</a></p>"
            "<p><a href=\"file:///etc/hostname\">파일</a></p>"
            "<p><a href=\"other.html\">다른쪽</a></p>");
        window.notesBrowser->setHtml(notes);
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString text = window.notesBrowser->toPlainText();

        // Each refusal says why.
        QTest::ignoreMessage(
            QtWarningMsg,
            "the update notes' link 'file:///etc/hostname' is no web page; not opened");
        QTest::ignoreMessage(QtWarningMsg,
                             "the update notes' link 'other.html' is no web page; not opened");
        // Clicks all three anchors in order; of the three, only the https address may reach the
        // handler.
        for (const char *anchor : {"자세히", "파일", "다른쪽"}) {
            const QPoint at = anchorPosition(window.notesBrowser, QString::fromUtf8(anchor));
            QTest::mouseClick(window.notesBrowser->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(opened, QList<QUrl>{QUrl("https://orvane.example/notes")});
        // The view itself stays on the notes.
        QCOMPARE(window.notesBrowser->toPlainText(), text);
        // An empty source shows the relative link was not loaded into the view either.
        QVERIFY(window.notesBrowser->source().isEmpty());
    }

    void notesCannotPullInFilesFromThisComputer_data()
    {
        QTest::addColumn<QString>("source");
        // $DIR stands for the temporary directory made by the test function, which replaces it
        // before use.
        QTest::newRow("pipe nobody writes to") << QStringLiteral("$DIR/pipe");
        QTest::newRow("pipe as a file address") << QStringLiteral("file://$DIR/pipe");
        QTest::newRow("endless device") << QStringLiteral("file:///dev/zero");
        QTest::newRow("endless device, bare path") << QStringLiteral("/dev/zero");
        QTest::newRow("picture on disk") << QStringLiteral("$DIR/secret.png");
        QTest::newRow("picture beside the program") << QStringLiteral("secret.png");
        QTest::newRow("system file") << QStringLiteral("/etc/passwd");
        QTest::newRow("web picture") << QStringLiteral("http://127.0.0.1:9/x.png");
    }

    // Shown as the timer shows them: notes set as HTML, then the window shown and painted, with
    // a watchdog on another thread, since a view stuck reading a pipe never returns to us.
    void notesCannotPullInFilesFromThisComputer()
    {
        QFETCH(QString, source);
        QTemporaryDir dir;
        const QString picture = dir.filePath("secret.png");
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));
        // The same red picture is saved in the temporary directory and in the working directory,
        // so both absolute and relative references would find it if the view loaded it; the red is
        // what the pixel scan looks for.
        QVERIFY(image.save(QDir::current().filePath("secret.png")));
#ifdef Q_OS_UNIX
        // A FIFO with no writer blocks any reader that opens it, so a view that tried to read it
        // would never return; this is why the watchdog runs.
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
#else
        if (source.contains(QLatin1String("pipe")) || source.contains(QLatin1String("/dev/")))
            QSKIP("pipes and devices are a Unix matter");
#endif
        // Turns the row's placeholder into the real temporary path, so the pipe and picture rows
        // point at the files just made.
        source.replace(QStringLiteral("$DIR"), dir.path());

        // Each refusal is logged once, however often the view lays out and paints. Only the
        // timer's own words count: the platform has its say too (Wine's Windows lacks calls the
        // toolkit complains about).
        static QStringList refusals;
        refusals.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &text) {
                // Keeps only messages in categories that start with the seven characters
                // "orvane."; other categories and uncategorised messages are dropped.
                if (context.category && qstrncmp(context.category, "orvane.", 7) == 0)
                    refusals << text;
            });
        // The guard restores the previous handler on every exit, including an early return from a
        // failing QVERIFY.
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });

        Watchdog watchdog(5000, 200 * 1024 * 1024);
        {
            UpdateWindow window;
            // The same source is referred to four ways: stylesheet link, image, CSS background and
            // table background. toHtmlEscaped keeps a path from breaking out of its attribute.
            window.notesBrowser->setHtml(
                QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body>"
                               "<p>새 소식</p><img src=\"%1\">"
                               "<p style=\"background-image: url(%1)\">배경</p>"
                               "<table background=\"%1\"><tr><td>표</td></tr></table>"
                               "</body></html>")
                    .arg(source.toHtmlEscaped()));
            window.resize(400, 400);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Grabbing forces a full paint of the viewport, so any picture the view would load has
            // been drawn by now.
            const QImage shown = window.notesBrowser->viewport()->grab().toImage();
            QVERIFY(window.notesBrowser->toPlainText().contains(QStringLiteral("새 소식")));
            // Not one red pixel of the picture on disk came through.
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    QVERIFY(shown.pixelColor(x, y) != QColor(Qt::red));
        }
        // Removes the copy in the working directory, so it cannot linger into later rows or runs.
        QFile::remove(QDir::current().filePath("secret.png"));
        // Although the address appears four times and layout and painting may run repeatedly,
        // exactly one refusal is expected; on failure every collected message is printed.
        QVERIFY2(refusals.size() == 1, qPrintable(refusals.join(QLatin1Char('\n'))));
        QVERIFY2(refusals.first().startsWith(QStringLiteral("the update notes ask for '")),
                 qPrintable(refusals.first()));
    }

    // The program's own picture, blown up to a huge size, is drawn without a huge copy.
    void hugeSizedPictureStaysSmallInMemory()
    {
        // At 60000 by 60000 pixels with four bytes each, a scaled copy would need about 14.4 GB,
        // far above the watchdog's 200 MiB figure.
        Watchdog watchdog(5000, 200 * 1024 * 1024);
        UpdateWindow window;
        window.notesBrowser->setHtml(QStringLiteral(
            "<p>새 소식</p><img src=\"qrc:/close.png\" width=\"60000\" height=\"60000\">"));
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Grabbing paints the picture at its stated size; the test passes by finishing within the
        // watchdog's limits.
        window.notesBrowser->viewport()->grab();
    }

    void compiledInPicturesStillShow()
    {
        UpdateWindow window;
        window.notesBrowser->setHtml(QStringLiteral("<img src=\"qrc:/background.png\">"));
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With no text in the notes, the document reaches 300 in height only if the compiled-in
        // picture was loaded and laid out.
        QVERIFY(window.notesBrowser->document()->size().height() >= 300);
    }

    void droppedFilesAreRefused()
    {
        UpdateWindow window;
        window.notesBrowser->setHtml(QStringLiteral("<p>새 소식</p>"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QMimeData data;
        // A local file URL and text together, so that neither kind of drop may change the notes.
        data.setUrls({QUrl::fromLocalFile("/etc/hostname")});
        data.setText(QStringLiteral("끼어든 글"));
        QWidget *target = window.notesBrowser->viewport();
        const QPoint centre = target->rect().center();

        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        // The drag enter must be refused, so a real drag would not even be offered a drop.
        QVERIFY(!enter.isAccepted());
        // The drop is sent anyway, as a direct event could be, and must still leave the text as it
        // was.
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        QCOMPARE(window.notesBrowser->toPlainText(), QStringLiteral("새 소식"));
    }
};

// QTEST_MAIN builds a full QApplication, which the windows, screens and mouse clicks here need.
QTEST_MAIN(UpdateWindowTest)
#include "tst_updatewindow.moc"
