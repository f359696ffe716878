// Everywhere but Windows the chime and the voice live in the module "orvanesound", beside the
// program in the build folder and in <libdir>/OrvaneTimer once installed.
#include "components/noticeoutput.h"

#ifndef Q_OS_WIN

#include "data/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace
{

using MakeOutput = NoticeOutput *(*)(NoticeLogCategory);

// Takes the requests and plays nothing: the pop-up still shows every notice.
class SilentNoticeOutput : public NoticeOutput
{
  public:
    void playChime(int) override {}
    void speak(const QString &, int) override {}
};

QStringList moduleFolders()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    QStringList folders{programFolder.path()};
#ifdef ORVANE_SOUND_MODULE_DIR
    folders << QDir::cleanPath(programFolder.filePath(QStringLiteral(ORVANE_SOUND_MODULE_DIR)));
#endif
    return folders;
}

QString moduleFileName()
{
    return QStringLiteral("orvanesound.so");
}

} // namespace

bool platformNoticeOutputInstalled()
{
    for (const QString &folder : moduleFolders()) {
        if (QFileInfo(QDir(folder).filePath(moduleFileName())).isFile())
            return true;
    }
    qCDebug(lcNotices) << "the sound module is not installed in" << moduleFolders();
    return false;
}

std::unique_ptr<NoticeOutput> makePlatformNoticeOutput()
{
    QStringList problems;
    for (const QString &folder : moduleFolders()) {
        // Stays loaded for the rest of the run: QLibrary unloads only when asked to.
        QLibrary module(QDir(folder).filePath(moduleFileName()));
        if (!module.load()) {
            problems << module.errorString();
            continue;
        }
        const auto make = reinterpret_cast<MakeOutput>(module.resolve("orvaneMakeNoticeOutput"));
        if (make)
            return std::unique_ptr<NoticeOutput>(make(&lcNotices));
        problems << module.errorString();
    }
    qCWarning(lcNotices).noquote()
        << "the sound module is missing; notices come without chime and voice:"
        << problems.join(QStringLiteral("; "));
    return std::make_unique<SilentNoticeOutput>();
}

#endif
