/*
 * Checks CSysLog and the CLogThread singleton. After Open, CSysLog appends to VYM00.log in its
 * folder. Each line holds a millisecond timestamp, the two bracketed numbers, the level name, the
 * source file's base name and line, and the message written literally, ending in CRLF. Lines are
 * cut below LOG_LINE_MAX on a whole UTF-8 character. Above LOG_ROTATE_SIZE the file moves to
 * VYM01.log, and SetPath reopens only for another folder. Records queued from any thread reach the
 * file through the main loop.
 */
#include "common/api_log.h"
#include "common/common_log.h"
#include "common/common_syslog.h"
#include "support/vym_test_env.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

class SysLogTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        // The trailing slash matters because Current appends the file name directly to m_dir.
        m_dir = (m_oAppDir.path() + "/").toStdString();
    }
    // Reads the whole live log, so tests compare sizes and contents before and after a call.
    QByteArray Current() const { return ReadFileBytes(QString::fromStdString(m_dir) + "VYM00.log"); }
    std::string m_dir;
};

}  // namespace

TEST_F(SysLogTest, LineFormatAndLevels)
{
    CSysLog log(m_dir.c_str(), LOG_LEVEL_DEBUG);
    EXPECT_EQ(log.Log(1, 2, LOG_LEVEL_INFO, "x.cpp", 1, "early"), 1);  // no file open yet
    ASSERT_EQ(log.Open(), 0);

    // The message holds % sequences to show it is not used as a format, and the file is given with
    // folders so the line must show only common_x.cpp.
    EXPECT_EQ(log.Log(4242, -7, LOG_LEVEL_WARN, "/src/common/common_x.cpp", 88, "hello 100% %s"), 0);
    const QString line = QString::fromUtf8(Current());
    const QRegularExpression format(
        "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} \\[4242:-7\\] \\[WARN\\] \\[common_x.cpp:88\\] "
        "hello 100% %s\\r\\n$");
    EXPECT_TRUE(format.match(line).hasMatch()) << line.toStdString();

    struct {
        int level;
        int result;
        bool written;
    } const cases[] = {{0, 0, false}, {1, 0, true}, {2, 0, true},  {3, 0, true},
                       {4, 0, true},  {5, 0, true}, {6, 2, false}, {-1, 2, false}};
    // At the DEBUG threshold level 0 returns 0 but writes nothing, 1 to 5 are written, and 6 or -1
    // are refused with 2.
    for (const auto& c : cases) {
        const int before = Current().size();
        EXPECT_EQ(log.Log(1, 1, static_cast<tagLogLevel>(c.level), "f.cpp", 1, "m"), c.result) << c.level;
        EXPECT_EQ(Current().size() > before, c.written) << c.level;
    }
    // Raising the threshold to ERROR makes a WARN call return 0 without writing anything.
    log.SetLevel(LOG_LEVEL_ERROR);
    const int before = Current().size();
    EXPECT_EQ(log.Log(1, 1, LOG_LEVEL_WARN, "f.cpp", 1, "dropped"), 0);
    EXPECT_EQ(Current().size(), before);
}

TEST_F(SysLogTest, LongMessageIsCutAtACharacterAndKeepsItsTerminator)
{
    CSysLog log(m_dir.c_str(), LOG_LEVEL_DEBUG);
    ASSERT_EQ(log.Open(), 0);
    std::string message;
    // 700 two-byte characters give 1400 bytes of message, more than one line may hold.
    for (int i = 0; i < 700; ++i) {
        message += "\xC3\xA9";  // é, two bytes
    }
    ASSERT_EQ(log.Log(1, 1, LOG_LEVEL_INFO, "f.cpp", 1, message.c_str()), 0);
    ASSERT_EQ(log.Log(1, 1, LOG_LEVEL_INFO, "f.cpp", 2, "next"), 0);
    const QList<QByteArray> lines = Current().split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest after the last "\n"
    // The +1 counts the '\n' that split removed, so the whole line with its CRLF fits within
    // LOG_LINE_MAX.
    EXPECT_LE(lines[0].size() + 1, LOG_LINE_MAX);
    EXPECT_TRUE(lines[0].endsWith('\r'));
    // A cut through a two-byte character would be replaced when decoded, so re-encoding would no
    // longer match the bytes.
    EXPECT_EQ(QString::fromUtf8(lines[0]).toUtf8(), lines[0]);  // no split character
    EXPECT_TRUE(lines[1].endsWith("next\r"));
}

TEST_F(SysLogTest, RotatesAboveFiftyMegabytes)
{
    const QString current = QString::fromStdString(m_dir) + "VYM00.log";
    const QString previous = QString::fromStdString(m_dir) + "VYM01.log";
    {
        // A known older generation shows whether rotation replaced VYM01.log.
        QFile old(previous);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old generation");
    }
    CSysLog log(m_dir.c_str(), LOG_LEVEL_DEBUG);
    ASSERT_EQ(log.Open(), 0);
    ASSERT_EQ(log.Log(1, 1, LOG_LEVEL_INFO, "f.cpp", 1, "first"), 0);

    ASSERT_TRUE(QFile::resize(current, LOG_ROTATE_SIZE));  // exactly the limit: no rotation
    ASSERT_EQ(log.Log(1, 1, LOG_LEVEL_INFO, "f.cpp", 2, "at limit"), 0);
    EXPECT_EQ(ReadFileBytes(previous), QByteArray("old generation"));

    // One byte over the limit: the next Log moves the current file to VYM01.log, over the old one,
    // and starts a fresh VYM00.log.
    ASSERT_TRUE(QFile::resize(current, LOG_ROTATE_SIZE + 1));
    ASSERT_EQ(log.Log(1, 1, LOG_LEVEL_INFO, "f.cpp", 3, "after rotation"), 0);
    // The rotated file keeps exactly its old size, so the new line went only into the fresh file.
    EXPECT_EQ(QFileInfo(previous).size(), LOG_ROTATE_SIZE + 1);
    const QByteArray fresh = ReadFileBytes(current);
    EXPECT_TRUE(fresh.endsWith("after rotation\r\n"));
    EXPECT_EQ(fresh.count('\n'), 1);
}

TEST_F(SysLogTest, SetPathReopensOnlyForAnotherDirectory)
{
    CSysLog log(m_dir.c_str(), LOG_LEVEL_DEBUG);
    ASSERT_EQ(log.Open(), 0);
    const QString current = QString::fromStdString(m_dir) + "VYM00.log";
    ASSERT_TRUE(QFile::remove(current));
    log.SetPath(m_dir.c_str());  // same directory: the open (now unlinked) file is kept
    log.Log(1, 1, LOG_LEVEL_INFO, "f.cpp", 1, "to the unlinked file");
    // Logging does not recreate the removed file while the folder stays the same.
    EXPECT_FALSE(QFile::exists(current));

    QDir(m_oAppDir.path()).mkdir("other");
    const std::string other = m_dir + "other/";
    // A different folder closes the old file and opens VYM00.log there.
    log.SetPath(other.c_str());
    log.Log(1, 1, LOG_LEVEL_INFO, "f.cpp", 1, "moved");
    EXPECT_TRUE(ReadFileBytes(QString::fromStdString(other) + "VYM00.log").endsWith("moved\r\n"));
}

// The log thread starts once per process.
TEST(LogThread, QueuedRecordsAreWrittenByTheMainLoopUnchanged)
{
    CLogThread* logThread = CLogThread::GetInstance();
    ASSERT_NE(logThread, nullptr);
    // Starting the thread creates the log in the default folder that GetDefaultLog names.
    logThread->StartLogThread();
    const QString path = QString::fromStdString(logThread->GetDefaultLog()) + "VYM00.log";
    ASSERT_TRUE(QFile::exists(path));

    // The argument text contains % sequences, and it must come out unchanged after formatting.
    VYM_INFO("%s", "name with 100%s and %% inside");
    std::thread([] { VYM_WARN("from a worker %d", 7); }).join();
    // Records are written later by the main loop, so the test polls until the worker's line
    // appears.
    ASSERT_TRUE(WaitUntil([&] { return ReadFileBytes(path).contains("from a worker 7\r\n"); }));
    const QByteArray text = ReadFileBytes(path);
    EXPECT_TRUE(text.contains("] [INFO] [test_log.cpp:"));
    EXPECT_TRUE(text.contains("name with 100%s and %% inside\r\n"));
    EXPECT_TRUE(text.contains("log thread started"));
}
