#include "ui/updatewindow.h"

#include "data/logging.h"
#include "ui/windowgeometry.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace
{

// Notes come from the web, so they may show only pictures compiled into the program. Anything
// else (a file, a device such as /dev/zero, a pipe that never answers, a web address) stays
// unread: the document would otherwise open it itself on the GUI thread when no view hands it
// a resource.
QVariant compiledInResource(const QUrl &name)
{
    if (name.scheme() != QLatin1String("qrc")) {
        qCWarning(lcUpdate,
                  "the update notes ask for '%s'; only pictures built into the timer are shown",
                  qUtf8Printable(name.toString()));
        return {};
    }
    QFile file(QLatin1Char(':') + name.path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

class NotesDocument : public QTextDocument
{
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        QVariant found = compiledInResource(name);
        if (!found.isValid()) {
            // The picture drawer reads a file by its name itself when it is handed no picture,
            // so a refused picture is answered with a transparent dot.
            QImage dot(1, 1, QImage::Format_ARGB32_Premultiplied);
            dot.fill(Qt::transparent);
            found = type == QTextDocument::ImageResource ? QVariant(dot) : QVariant(QByteArray());
        }
        // Kept, so that each resource is asked for (and a refusal logged) once, not at every
        // layout and paint.
        addResource(type, name, found);
        return found;
    }
};

// Links may only lead to web pages in the player's browser.
class NotesBrowser : public QTextBrowser
{
  public:
    NotesBrowser()
    {
        setDocument(new NotesDocument(this));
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

    QVariant loadResource(int, const QUrl &name) override { return compiledInResource(name); }
};

} // namespace

UpdateWindow::UpdateWindow()
{
    notesBrowser = new NotesBrowser;
    notesBrowser->setObjectName(QStringLiteral("notesBrowser"));
    notesBrowser->setReadOnly(true);
    notesBrowser->setAcceptDrops(false);
    notesBrowser->setOpenExternalLinks(true);

    closeButton = new QPushButton(QCoreApplication::translate("UpdateWindow", "닫기(&C)"));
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
    // In the middle of the area the task bars leave free, wherever that area starts.
    move(centredIn(screen->availableGeometry(), size()));
}
