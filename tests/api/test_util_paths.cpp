/*
 * Checks that the module path helpers give the application folder plus a trailing slash, both as a
 * string and copied into a 260-byte buffer, that they follow a folder set through VYM_APP_DIR, and
 * that GetFileName returns what follows the last slash.
 */
#include "api/api_util.h"
#include "support/vym_test_env.h"

#include <cstring>

namespace {

class UtilPathTest : public AppDirTest
{};

}  // namespace

TEST_F(UtilPathTest, ModulePathIsTheProgramFolderWithASlash)
{
    const std::string expected = m_oAppDir.path().toStdString() + "/";
    EXPECT_EQ(CCommonUtil::GetModulePath(), expected);
    char buffer[260];
    EXPECT_EQ(CCommonUtil::GetModulePath(buffer), 0);
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(CCommonUtil::GetModuleShortPath(buffer), 0);
    EXPECT_EQ(std::string(buffer), expected);

    // A 300-byte folder comes back cut to 259 bytes.
    const QByteArray longDir = "/" + QByteArray(299, 'd');
    qputenv("VYM_APP_DIR", longDir);
    // With the slash added the path would be 301 bytes. 259 leaves room for the terminator in a
    // 260-byte buffer, and the string overload is cut to that same length.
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
        EXPECT_STREQ(CCommonUtil::GetFileName(c.path), c.name) << c.path;
    }
    // A null path gives back null, not an empty string.
    EXPECT_EQ(CCommonUtil::GetFileName(nullptr), nullptr);
}
