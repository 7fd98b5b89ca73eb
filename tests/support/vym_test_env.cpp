/*
 * Holds helpers for tests that run on the main thread's Qt event loop, and a fresh program folder
 * for each test. WaitUntil polls its condition between short slices of the event loop. AppDirTest
 * points VYM_APP_DIR at its temporary folder in SetUp and puts back the previous value in
 * TearDown. CopyShippedFolders fills that folder from the build's shipped trees.
 */
#include "support/vym_test_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

bool WaitUntil(const std::function<bool()>& condition, int boundMs)
{
    QDeadlineTimer deadline(ScaledBound(boundMs));
    while (!condition()) {
        // The deadline is checked only after the condition fails, so a condition that holds at
        // once returns true even with a zero bound.
        if (deadline.hasExpired()) {
            return false;
        }
        // Run the loop for a short slice: posted events and timers are served meanwhile.
        QEventLoop loop;
        // The loop is the timer's context, so the quit goes to this loop and to no other.
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void DrainEvents()
{
    // Posted events are sent first; processEvents then serves whatever that work queued.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int FileMode(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return 0;
    }
    const QFile::Permissions permissions = info.permissions();
    const struct {
        QFile::Permission flag;
        int bit;
    } bits[] = {{QFile::ReadOwner, 0400}, {QFile::WriteOwner, 0200}, {QFile::ExeOwner, 0100},
                {QFile::ReadGroup, 040},  {QFile::WriteGroup, 020},  {QFile::ExeGroup, 010},
                {QFile::ReadOther, 04},   {QFile::WriteOther, 02},   {QFile::ExeOther, 01}};
    // For example, read and write for the owner only gives 0400 | 0200 = 0600.
    int mode = 0;
    for (const auto& b : bits) {
        if (permissions.testFlag(b.flag)) {
            mode |= b.bit;
        }
    }
    return mode;
}

void AppDirTest::SetUp()
{
    ASSERT_TRUE(m_oAppDir.isValid());
    // When the variable is unset, this stores an empty value, so TearDown leaves it set to empty.
    m_oPrevious = qgetenv("VYM_APP_DIR");
    qputenv("VYM_APP_DIR", m_oAppDir.path().toUtf8());
}

void AppDirTest::TearDown()
{
    qputenv("VYM_APP_DIR", m_oPrevious);
}

QString AppDirTest::AppPath(const QString& relative) const
{
    return m_oAppDir.filePath(relative);
}

namespace {

void CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    // Hidden is included so dot-files are copied too. QFile::copy does not overwrite a target that
    // already exists, and its result is ignored here.
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir()) {
            CopyTree(entry.filePath(), target);
        } else {
            QFile::copy(entry.filePath(), target);
        }
    }
}

}  // namespace

void AppDirTest::CopyShippedFolders() const
{
    for (const char* folder : {"res", "lang"}) {
        CopyTree(QStringLiteral(VYM_SHIPPED_DIR "/") + folder, AppPath(folder));
    }
}
