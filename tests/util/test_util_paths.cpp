/*
 * Tests path helpers: the program and resource folders, splitting a path into folder and file
 * name, turning any name into one safe path component, and choosing a file name that no entry in a
 * folder takes. The sanitizer replaces separators, dot runs and control characters with
 * underscores, uses "unnamed" for an empty name, and cuts long names to 255 bytes on character
 * boundaries while keeping a short extension. JoinSafePath and GenSameFileName both go through it,
 * so their results can be predicted from the sanitized name. The fixtures use a temporary program
 * folder and create real files and folders in it.
 */
#include "support/vym_test_env.h"
#include "util/api_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace {

class UtilPathTest : public AppDirTest
{};

}  // namespace

TEST_F(UtilPathTest, ModulePathIsTheProgramFolderWithASlash)
{
    // The program folder is reported with a trailing slash, both by the string form and by the
    // buffer form.
    const std::string expected = m_oAppDir.path().toStdString() + "/";
    EXPECT_EQ(CCommonUtil::GetModulePath(), expected);
    char buffer[260];
    EXPECT_EQ(CCommonUtil::GetModulePath(buffer), 0);
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(CCommonUtil::GetModuleShortPath(buffer), 0);
    EXPECT_EQ(std::string(buffer), expected);

    // A 300-byte folder comes back cut to 259 bytes.
    const QByteArray longDir = "/" + QByteArray(299, 'd');
    // Changing VYM_APP_DIR changes what GetModulePath reports.
    qputenv("VYM_APP_DIR", longDir);
    // The 300-byte folder plus the slash makes 301 bytes, and the result is cut to 259 so that it
    // fits a 260-byte buffer with its terminator.
    EXPECT_EQ(CCommonUtil::GetModulePath().size(), 259u);
    EXPECT_EQ(CCommonUtil::GetModulePath(buffer), 0);
    EXPECT_EQ(std::strlen(buffer), 259u);
}

TEST(UtilFileName, LastComponentOfAPath)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"dir/sub/file.txt", "file.txt"}, {"file.txt", "file.txt"}, {"dir/", ""}, {"/", ""}, {"", ""}};
    for (const auto& c : cases) {
        // The result points at whatever follows the last slash, so a path that ends in a slash
        // gives an empty name.
        EXPECT_STREQ(CCommonUtil::GetFileName(c.path), c.name) << c.path;
    }
    EXPECT_EQ(CCommonUtil::GetFileName(nullptr), nullptr);
}

TEST_F(UtilPathTest, ResourcePathIsTheProgramFoldersRes)
{
    const std::string expected = m_oAppDir.path().toStdString() + "/res/";
    EXPECT_EQ(CCommonUtil::GetResourcePath(), expected);
    char buffer[260];
    EXPECT_EQ(CCommonUtil::GetResourcePath(buffer), 0);
    EXPECT_EQ(std::string(buffer), expected);
}

TEST(UtilFilePath, FolderPartOfAPath)
{
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {{"dir/sub/file.txt", "dir/sub/"}, {"file.txt", "file.txt/"}, {"dir/", "dir/"}, {"/f", "/"}, {"", "/"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CCommonUtil::GetFilePath(c.path), c.folder) << c.path;
    }
    EXPECT_EQ(CCommonUtil::GetFilePath(nullptr), "");
}

TEST(UtilSanitize, NamesBecomeOneSafeComponent)
{
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        // Clean names pass unchanged.
        {"cam-1", "cam-1"},
        {"12#1", "12#1"},
        {"192.168.1.10", "192.168.1.10"},
        {"Front door (2)", "Front door (2)"},
        {"\xE5\x89\x8D\xE9\x97\xA8 \xC3\xA9t\xC3\xA9", "\xE5\x89\x8D\xE9\x97\xA8 \xC3\xA9t\xC3\xA9"},
        {".hidden", ".hidden"},
        {"a.b.c", "a.b.c"},
        // Separators, climbing and control characters do not survive.
        {"a/b", "a_b"},
        {"a\\b", "a_b"},
        {"..", "__"},
        {".", "_"},
        {"...", "___"},
        {"../../etc/passwd", "______etc_passwd"},
        {"cam..1", "cam__1"},
        {"line\nbreak\ttab\x7F", "line_break_tab_"},
        {"c1\xC2\x85x", "c1_x"},
        {"", "unnamed"},
    };
    for (const auto& c : cases) {
        // Each name must come out free of slashes and of ".." runs.
        const std::string safe = CCommonUtil::SanitizeFileName(c.name);
        EXPECT_EQ(safe, c.safe) << c.name;
        EXPECT_EQ(safe.find('/'), std::string::npos);
        EXPECT_EQ(safe.find(".."), std::string::npos);
        // Joined to a folder the result is exactly one entry inside it.
        const std::string joined = CCommonUtil::JoinSafePath("/base/dir/", c.name);
        EXPECT_EQ(joined, "/base/dir/" + safe) << c.name;
        // Cleaning the joined path must leave it directly inside /base/dir, so no name can climb
        // out of the folder.
        EXPECT_EQ(QFileInfo(QDir::cleanPath(QString::fromStdString(joined))).path(), "/base/dir") << c.name;
    }
}

TEST_F(UtilPathTest, LongNamesAreCutToOneCreatableComponent)
{
    const auto times = [](const std::string& unit, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += unit;
        }
        return text;
    };
    const std::string e = "\xC3\xA9";        // two bytes
    const std::string han = "\xE5\x89\x8D";  // three bytes
    // The limit is 255 bytes. A two-byte letter fits 127 times (254 bytes), a three-byte one 85
    // times, and with ".mp4" added only 125 or 83 times, because 84 × 3 + 4 would be 256.
    const struct {
        std::string name;
        std::string safe;
    } cases[] = {
        {times("a", 255), times("a", 255)},
        {times("a", 300), times("a", 255)},
        {times("a", 300) + ".jpg", times("a", 251) + ".jpg"},
        {times(e, 150), times(e, 127)},
        {times(e, 150) + ".mp4", times(e, 125) + ".mp4"},
        {times(han, 100), times(han, 85)},
        {times(han, 100) + ".avi", times(han, 83) + ".avi"},
        // A dot far from the end opens no extension.
        {"a." + times("b", 300), "a." + times("b", 253)},
        // A run of dots left by the cut is no way up either.
        {times("a", 250) + times(".", 5) + ".jpg", times("a", 250) + "__jpg"},
    };
    for (const auto& c : cases) {
        // In the last case the stem is cut to 251 bytes, which leaves 250 letters and a dot; with
        // ".jpg" added that makes "..jpg", and the dot run becomes "__".
        const std::string safe = CCommonUtil::SanitizeFileName(c.name);
        EXPECT_EQ(safe, c.safe) << c.name.size();
        // A cut in the middle of a multibyte character would change when the text round-trips
        // through QString.
        EXPECT_EQ(QString::fromUtf8(safe.c_str()).toUtf8().toStdString(), safe) << c.name.size();
        QFile file(QString::fromStdString(CCommonUtil::JoinSafePath(m_oAppDir.path().toStdString(), c.name)));
        // Opening the file for writing proves that the cut name can be created on a real file
        // system.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << c.name.size();
    }
}

TEST(UtilSanitize, JoinAddsTheSeparatorOnlyWhenMissing)
{
    EXPECT_EQ(CCommonUtil::JoinSafePath("/base", "x"), "/base/x");
    EXPECT_EQ(CCommonUtil::JoinSafePath("/base/", "x"), "/base/x");
    EXPECT_EQ(CCommonUtil::JoinSafePath("/", "x"), "/x");
    // "x/.." is sanitized as a whole name, so the slash and both dots become underscores; "./"
    // already ends in a slash, so none is added.
    EXPECT_EQ(CCommonUtil::JoinSafePath("./", "x/.."), "./x___");
    // An empty base gets no separator, so only the sanitized name is left.
    EXPECT_EQ(CCommonUtil::JoinSafePath("", "../up"), "___up");
}

namespace {

class UtilSameFileNameTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        // Each test starts with an empty dl folder, and m_dir has no trailing slash.
        ASSERT_TRUE(QDir(m_oAppDir.path()).mkdir("dl"));
        m_dir = AppPath("dl").toStdString();
    }
    void Touch(const char* name) const
    {
        QFile file(AppPath("dl/") + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    }
    void Folder(const char* name) const { ASSERT_TRUE(QDir(AppPath("dl")).mkdir(QString::fromUtf8(name))); }

    std::string m_dir;
};

}  // namespace

TEST_F(UtilSameFileNameTest, FirstNameNoEntryUses)
{
    const struct {
        std::vector<const char*> files;
        const char* name;
        const char* expected;
    } cases[] = {
        {{}, "cam-1", "cam-1"},
        {{"cam-1", "cam-1(1)"}, "cam-1", "cam-1(2)"},
        {{"cam-1.mp4"}, "cam-1", "cam-1(1)"},
        {{"cam-1.ts", "cam-1(1).mp4"}, "cam-1", "cam-1(2)"},
        // A gap left by a deleted file is reused rather than an existing file overwritten.
        {{"cam-1.mp4", "cam-1(2).mp4"}, "cam-1", "cam-1(1)"},
        // Longer names sharing the prefix take nothing away.
        {{"cam-10.mp4", "cam-1x", "cam-1(1)x.mp4", "cam-1(12).mp4"}, "cam-1", "cam-1"},
        {{"cam-1(1).mp4"}, "cam-1", "cam-1"},
        // The name is compared literally, never as a wildcard.
        {{"camera.mp4", "cam1.mp4"}, "cam*", "cam*"},
        {{"cam?.mp4"}, "cam?", "cam?(1)"},
        {{"cam[1].mp4"}, "cam[1]", "cam[1](1)"},
        {{".x"}, "", "unnamed"},
        {{"__up.mp4"}, "../up", "___up"},
    };
    int round = 0;
    for (const auto& c : cases) {
        // Each case gets its own subfolder, so files from earlier cases cannot block names.
        const std::string dir = m_dir + "/r" + std::to_string(round++);
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
        for (const char* f : c.files) {
            QFile file(QString::fromStdString(dir + "/" + f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << f;
        }
        // The result is the sanitized name if no entry has it as its stem, otherwise name(n) with
        // the smallest free n; other extensions and longer names that share the prefix do not
        // count.
        EXPECT_EQ(CCommonUtil::GenSameFileName(dir, c.name), c.expected) << c.name << " round " << round;
    }
}

TEST_F(UtilSameFileNameTest, FoldersAndHiddenEntriesCountAsTaken)
{
    Folder("cam-1x");
    // A folder counts as taken only when its whole name matches the candidate.
    EXPECT_EQ(CCommonUtil::GenSameFileName(m_dir, "cam-1"), "cam-1");
    Folder("cam-1");
    Touch(".cam-2.mp4");
    EXPECT_EQ(CCommonUtil::GenSameFileName(m_dir, "cam-1"), "cam-1(1)");
    // Hidden entries are searched as well, so ".cam-2.mp4" blocks the stem ".cam-2".
    EXPECT_EQ(CCommonUtil::GenSameFileName(m_dir, ".cam-2"), ".cam-2(1)");
    // A folder that does not exist holds nothing.
    EXPECT_EQ(CCommonUtil::GenSameFileName(m_dir + "/missing", "cam-1"), "cam-1");
}
