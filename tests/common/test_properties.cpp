/*
 * Checks CProperties, a key-value store read from and saved to XML. Values come back byte for byte
 * after Save and Load, including blanks, carriage returns, markup and UTF-8, while empty values
 * are dropped. Files are written with mode 0600, and names come back in order with upper-case keys
 * first. Load takes any root, slash paths for nested keys, a byte order mark and length-bounded
 * buffers, and keeps the first of repeated keys. A key that is not a plain element name makes Save
 * return 0 and leaves the file as it was.
 */
#include "common/common_properties.h"
#include "support/vym_test_env.h"

#include <QFile>
#include <QFileInfo>

namespace {

class PropertiesTest : public AppDirTest
{
protected:
    std::string File(const char* name) const { return AppPath(name).toStdString(); }
    void Write(const char* name, const QByteArray& bytes) const
    {
        QFile file(AppPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

}  // namespace

TEST_F(PropertiesTest, ValuesSurviveASaveAndALoadUnchanged)
{
    const std::string path = File("Config.xml");
    CProperties store;
    EXPECT_EQ(store.Load(path.c_str()), 0);  // missing: empty store, path kept for Save

    // Each value is one that XML text would easily lose or change: outer blanks, blank-only text,
    // carriage returns, markup characters, a literal character reference, tabs and newlines.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Plain", "Record"},
        {"Blanks", "  two  inner  blanks and trailing  "},
        {"Single", " x "},
        {"OnlyBlanks", "   "},
        {"OnlyBlanksWithCr", " \r\n\t\r"},
        {"OnlyCr", "\r"},
        {"CrInText", "line\r\nend\r"},
        {"Markup", "a & b < c > d \"e\" 'f'"},
        {"CharRef", "literal &#x41; stays"},
        {"Controls", "tab\there\nnew line"},
        {"Utf8", "\xE4\xB8\xAD\xE6\x96\x87 name"},
        {"lower", "sorted after upper-case keys"},
    };
    for (const auto& item : values) {
        store.SetProperty(item.first, item.second);
    }
    store.SetProperty("Empty", "");
    // Save returns 1 on success.
    ASSERT_EQ(store.Save(), 1);
    EXPECT_EQ(FileMode(AppPath("Config.xml")), 0600);

    CProperties reloaded;
    // Load returns 1 when a document was read, unlike the 0 for the missing file above.
    ASSERT_EQ(reloaded.Load(path.c_str()), 1);
    for (const auto& item : values) {
        std::string value;
        EXPECT_EQ(reloaded.GetProperty(item.first, value), 0) << item.first;
        EXPECT_EQ(value, item.second) << item.first;
    }
    std::string empty = "untouched";
    EXPECT_EQ(reloaded.GetProperty("Empty", empty), 8);  // an empty value is absent after a load
    EXPECT_EQ(empty, "untouched");

    std::list<std::string> names;
    reloaded.GetPropertyNames(names);
    EXPECT_EQ(names.front(), "Blanks");
    EXPECT_EQ(names.back(), "lower");
    const QByteArray text = ReadFileBytes(AppPath("Config.xml"));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"));
    // Each key is written as its own element on its own line, indented four spaces.
    EXPECT_TRUE(text.contains("\n    <Plain>Record</Plain>\n"));
}

TEST_F(PropertiesTest, LoadsNestedKeysAnyRootAndAByteOrderMark)
{
    Write("product.xml",
          "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<product a=\"1\">\r\n  <!-- note -->\r\n"
          "  <deflang>Eng</deflang>\r\n  <B><C>2</C><C>3</C></B>\r\n  <deflang>second</deflang>\r\n"
          "  <Count>12abc</Count><Word>abc</Word>\r\n</product>\r\n");
    CProperties store;
    ASSERT_EQ(store.Load(File("product.xml").c_str()), 1);
    std::string value;
    EXPECT_EQ(store.GetProperty("deflang", value), 0);
    EXPECT_EQ(value, "Eng");  // the first occurrence wins
    EXPECT_EQ(store.GetProperty("B/C", value), 0);
    EXPECT_EQ(value, "2");
    // The bare name C is found inside B only when the third argument is 1.
    EXPECT_EQ(store.GetProperty("C", value, 0), 8);
    EXPECT_EQ(store.GetProperty("C", value, 1), 0);
    EXPECT_EQ(store.GetProperty("a", value, 1), 8);  // attributes give nothing

    struct {
        const char* key;
        int result;
        int value;
    } const numbers[] = {{"Count", 0, 12}, {"Word", 0, 0}, {"Missing", 8, 5}};
    // "12abc" yields its leading 12 and "abc" yields 0, both with result 0; a missing key gives
    // the default 5 with result 8.
    for (const auto& n : numbers) {
        int number = -1;
        EXPECT_EQ(store.GetProperty(n.key, 5, number), n.result) << n.key;
        EXPECT_EQ(number, n.value) << n.key;
    }
    int untouched = 77;
    // Without a default, a missing key leaves the target unchanged.
    EXPECT_EQ(store.GetProperty("Missing", untouched), 8);
    EXPECT_EQ(untouched, 77);

    // The index is appended to the name, so the entry is also readable as "Item12".
    store.SetArrayProperty("Item", 12, "twelve");
    EXPECT_EQ(store.GetArrayProperty("Item", 12, value), 0);
    EXPECT_EQ(value, "twelve");
    EXPECT_EQ(store.GetProperty("Item12", value), 0);
    EXPECT_EQ(UTIL_ToString<int>(-42), "-42");
}

TEST_F(PropertiesTest, BadInputLeavesStoreAndFileSafe)
{
    const std::string path = File("Config.xml");
    CProperties store;
    store.Load(path.c_str());
    store.SetProperty("Good", "1");
    ASSERT_EQ(store.Save(), 1);
    const QByteArray saved = ReadFileBytes(AppPath("Config.xml"));

    // An empty name, a slash path, a blank, a leading digit and '<' are all refused by Save.
    for (const char* bad : {"", "B/C", "two words", "1digit", "a<b"}) {
        CProperties copy;
        // Each copy starts from the good file, so only the bad key differs.
        copy.Load(path.c_str());
        copy.SetProperty(bad, "x");
        EXPECT_EQ(copy.Save(), 0) << bad;
        EXPECT_EQ(ReadFileBytes(AppPath("Config.xml")), saved) << bad;
    }

    EXPECT_EQ(store.Load(static_cast<const char*>(nullptr)), 0);
    std::string value;
    EXPECT_EQ(store.GetProperty("Good", value), 0);  // a null name keeps the entries

    Write("broken.xml", "<root><A>1</root>");
    // A broken document returns 0 and drops the entries loaded before.
    EXPECT_EQ(store.Load(File("broken.xml").c_str()), 0);
    EXPECT_EQ(store.GetProperty("Good", value), 8);
    Write("empty.xml", "");
    EXPECT_EQ(store.Load(File("empty.xml").c_str()), 0);
}

TEST(PropertiesMemory, ParsesAtMostTheGivenLength)
{
    CProperties store;
    // sizeof counts the embedded NUL and the text after it.
    const char text[] = "<r><A>1</A><B>2</B></r>\0<ignored/>";
    ASSERT_EQ(store.Load(text, sizeof(text)), 1);
    std::string value;
    EXPECT_EQ(store.GetProperty("B", value), 0);
    EXPECT_EQ(store.Load(text, 8), 0);  // "<r><A>1<" is not a whole document
    EXPECT_EQ(store.Load("\xEF\xBB\xBF<r><A>bom</A></r>", 100), 1);
    EXPECT_EQ(store.GetProperty("A", value), 0);
    EXPECT_EQ(value, "bom");
    EXPECT_EQ(store.Load(static_cast<const char*>(nullptr), 4), 0);
    // A document with only a comment has no root element, so Load returns 0.
    EXPECT_EQ(store.Load("<!-- only a comment -->", 100), 0);
}
