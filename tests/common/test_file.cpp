/*
 * Checks CStdFile: ReadString into a std::string returns each line without its newline, however
 * long, keeps a carriage return, and gives 0 with an empty line at the end. On an object with no
 * open file every operation returns 2 or null, and Close can be repeated. Open closes a stream
 * that is already open first.
 */
#include "common/common_file.h"
#include "support/vym_test_env.h"

namespace {

class StdFileTest : public AppDirTest
{
protected:
    // Builds a path inside the fixture's folder as std::string for the C-string interface.
    std::string Path(const char* name) const { return AppPath(name).toStdString(); }
};

}  // namespace

TEST_F(StdFileTest, ReadsWholeLinesOfAnyLength)
{
    const std::string longLine(300, 'x');
    {
        CStdFile out(Path("lines.txt").c_str(), "wb");
        // No newline follows "last", so the final line ends at end of file.
        EXPECT_EQ(out.WriteString((longLine + "\nwith cr\r\n\nlast").c_str()), 1);
    }
    CStdFile in;
    ASSERT_EQ(in.Open(Path("lines.txt").c_str(), "rb"), 1);
    std::string line;
    const std::vector<std::pair<int, std::string>> expected = {
        {1, longLine}, {1, "with cr\r"}, {1, ""}, {1, "last"}, {0, ""}};
    for (const auto& e : expected) {
        EXPECT_EQ(in.ReadString(line), e.first);
        EXPECT_EQ(line, e.second);
    }
}

TEST_F(StdFileTest, OperationsWithoutAFileAndReopen)
{
    CStdFile file;
    char buffer[8];
    EXPECT_EQ(file.Read(buffer, 4), 2);
    EXPECT_EQ(file.Write("ab", 2), 2);
    EXPECT_EQ(file.WriteString("x"), 2);
    EXPECT_EQ(file.Seek(0, 0), 2);
    EXPECT_EQ(file.ReadString(buffer, sizeof(buffer)), nullptr);
    file.Close();
    file.Close();

    // Open returns 0 when the file cannot be opened, here because the folder does not exist.
    EXPECT_EQ(file.Open(Path("missing/none.bin").c_str(), "rb"), 0);
    ASSERT_EQ(file.Open(Path("data.bin").c_str(), "w+b"), 1);
    EXPECT_EQ(file.Write("abcdef", 6), 6);
    ASSERT_EQ(file.Open(Path("other.bin").c_str(), "w+b"), 1);  // the first stream is closed first
    EXPECT_EQ(ReadFileBytes(AppPath("data.bin")), QByteArray("abcdef"));
    EXPECT_EQ(file.Seek(0, 2), 1);
    // After seeking to origin 2 with offset 0, Read finds nothing and returns 0.
    EXPECT_EQ(file.Read(buffer, 4), 0);
    // Seek returns 0 for an origin of 9, unlike the 1 it gave for origin 2.
    EXPECT_EQ(file.Seek(0, 9), 0);
}
