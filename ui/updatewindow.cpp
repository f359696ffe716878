#include "ui/updatewindow.h"

#include "data/logging.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace
{

// Notes come from the web: their links may only lead to web pages in the player's browser,
// and they may not pull files from this computer into the view.
class NotesBrowser : public QTextBrowser
{
  public:
    NotesBrowser()
    {
        // Following a link inside the view would leave the notes behind.
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &link) {
            const QString scheme = link.scheme();
            if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
                QDesktopServices::openUrl(link);
                return;
            }
            qCWarning(lcUpdate, "the update notes' link '%s' is no web page; not opened",
                      qUtf8Printable(link.toString()));
        });
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        // Pictures compiled into the program are fine; anything on disk is none of the notes'
        // business (and a device file could keep the view reading forever).
        if (name.scheme() == QLatin1String("qrc"))
            return QTextBrowser::loadResource(type, name);
        qCWarning(lcUpdate,
                  "the update notes ask for '%s'; only pictures built into the timer are shown",
                  qUtf8Printable(name.toString()));
        return {};
    }
};

} // namespace

UpdateWindow::UpdateWindow()
{
    notesBrowser = new NotesBrowser;
    notesBrowser->setObjectName(QStringLiteral("notesBrowser"));
    notesBrowser->setReadOnly(true);
    notesBrowser->setAcceptDrops(false);
    notesBrowser->setOpenExternalLinks(true);

    closeButton = new QPushButton(QStringLiteral("닫기(&C)"));
    closeButton->setObjectName(QStringLiteral("closeButton"));

    auto *layout = new QVBoxLayout;
    layout->addWidget(notesBrowser);
    layout->addWidget(closeButton);
    setLayout(layout);

    setMinimumSize(250, 300);
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the timer window's quit question ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlags(windowFlags() | Qt::SubWindow | Qt::WindowStaysOnTopHint);

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

UpdateWindow::~UpdateWindow() = default;

void UpdateWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Counted from the screen's corner with the size of the area the task bar leaves free.
    const QSize available = screen->availableGeometry().size();
    move(available.width() / 2 - width() / 2, available.height() / 2 - height() / 2);
}
