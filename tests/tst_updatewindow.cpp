#include "ui/updatewindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

// The update notes window: its make-up, its place on the screen, and what the notes may do.
class UpdateWindowTest : public QObject
{
    Q_OBJECT
  public Q_SLOTS:
    // Stands in for the player's web browser.
    void openUrl(const QUrl &url) { opened << url; }

  private:
    QList<QUrl> opened;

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
        for (const char *scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
    }

    void cleanup()
    {
        for (const char *scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void madeUpAsAStayOnTopNotesView()
    {
        UpdateWindow window;
        QCOMPARE(window.closeButton->text(), QStringLiteral("닫기(&C)"));
        QVERIFY(window.notesBrowser->isReadOnly());
        QVERIFY(!window.notesBrowser->acceptDrops());
        QCOMPARE(window.minimumSize(), QSize(250, 300));
        QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!window.testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(window.isWindow());
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window.windowFlags() & Qt::SubWindow, Qt::WindowFlags(Qt::SubWindow));
        QCOMPARE(window.closeButton->parentWidget(), &window);
        QCOMPARE(window.notesBrowser->parentWidget(), &window);
    }

    void centredOnThePrimaryScreenEachTimeItShows()
    {
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        UpdateWindow window;
        for (const QSize size : {QSize(250, 300), QSize(401, 333)}) {
            window.resize(size);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QSize shown = window.size();
            QCOMPARE(window.pos(), QPoint(available.width() / 2 - shown.width() / 2,
                                          available.height() / 2 - shown.height() / 2));
            window.move(3, 4);
            window.hide();
        }
    }

    void closeButtonDeletesTheWindowButNeverEndsTheProgram()
    {
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        QPointer<UpdateWindow> window = new UpdateWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // Were it the last window that keeps the program, the loop would end with 0 at once.
        QTimer::singleShot(0, window,
                           [&] { QTest::mouseClick(window->closeButton, Qt::LeftButton); });
        QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7);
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
        for (const char *anchor : {"자세히", "파일", "다른쪽"}) {
            const QPoint at = anchorPosition(window.notesBrowser, QString::fromUtf8(anchor));
            QTest::mouseClick(window.notesBrowser->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(opened, QList<QUrl>{QUrl("https://orvane.example/notes")});
        // The view itself stays on the notes.
        QCOMPARE(window.notesBrowser->toPlainText(), text);
        QVERIFY(window.notesBrowser->source().isEmpty());
    }

    void notesCannotPullInFilesFromThisComputer()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath("secret.png");
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));

        UpdateWindow window;
        auto *browser = window.notesBrowser;
        const QRegularExpression refused("the update notes ask for '.*'; only pictures built into");
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg, refused);
        QVERIFY(!browser->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture))
                     .isValid());
        browser->setSearchPaths({dir.path()});
        QVERIFY(!browser->loadResource(QTextDocument::ImageResource, QUrl("secret.png")).isValid());
        QVERIFY(!browser->loadResource(QTextDocument::HtmlResource, QUrl("file:///dev/zero"))
                     .isValid());
        // The program's own pictures stay allowed.
        QVERIFY(
            browser->loadResource(QTextDocument::ImageResource, QUrl("qrc:/close.png")).isValid());
    }

    void droppedFilesAreRefused()
    {
        UpdateWindow window;
        window.notesBrowser->setHtml(QStringLiteral("<p>새 소식</p>"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/etc/hostname")});
        data.setText(QStringLiteral("끼어든 글"));
        QWidget *target = window.notesBrowser->viewport();
        const QPoint centre = target->rect().center();

        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        QCOMPARE(window.notesBrowser->toPlainText(), QStringLiteral("새 소식"));
    }
};

QTEST_MAIN(UpdateWindowTest)
#include "tst_updatewindow.moc"
