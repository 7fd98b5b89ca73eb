/*
 * Checks the product customisation that CCustomizedProduct::GetInstance reads once per instance.
 * The tests cover the values from the shipped folders and the starting values kept when
 * res/product.xml is missing, malformed or silent. They also cover the language list, built from
 * translation files that have a display name in res/language.xml. Each case calls ReleaseInstance
 * before GetInstance, so the files written just before are read afresh.
 */
#include "test_config_env.h"

TEST_F(ConfigTest, ShippedProductNamesEnglishAndNoOutsideCloud)
{
    CopyShippedFolders();
    const CCustomizedProduct* product = CCustomizedProduct::GetInstance();
    EXPECT_EQ(product, CCustomizedProduct::GetInstance());
    EXPECT_EQ(product->m_strManager, "VyManager");
    EXPECT_EQ(product->m_strDefLang, "Eng");
    // Nothing shipped points outside this machine.
    EXPECT_TRUE(product->m_strCloudWeb.empty());
    EXPECT_TRUE(product->m_strHomepage.empty());
    EXPECT_EQ(product->m_nCloudPort, -1);
    EXPECT_EQ(product->m_strLogoPath, Dir() + "res/logo.png");

    CProperties names;
    // Load returns 0 for a readable file, and 6 for the missing res/none.xml.
    EXPECT_EQ(product->Load(AppPath("res/language.xml").toUtf8().constData(), names), 0);
    std::string english;
    EXPECT_EQ(names.GetProperty("Eng", english), 0);
    EXPECT_EQ(english, "English");
    EXPECT_EQ(product->Load(AppPath("res/none.xml").toUtf8().constData(), names), 6);
}

TEST_F(ConfigTest, ProductFieldsKeepTheirStartingValuesWhereTheFileIsSilent)
{
    struct Case {
        const char* name;
        QByteArray product;  // empty: no product.xml
        std::string manager;
        int cloud;
        int cloudPort;
        bool logo;
    };
    // Numbers take their leading digits, so "1x" reads as 1 and "on" as 0. In these cases the logo
    // path is set only when product.xml exists and parses, while the default language and the
    // user-manual value stay at their starting values throughout.
    const Case cases[] = {
        {"missing", "", "", 0, -1, false},
        {"not xml", "<root><manager>", "", 0, -1, false},
        {"manager only", "<root><manager>Mgr</manager></root>", "Mgr", 0, -1, true},
        {"numbers", "<root><cloud>1x</cloud><cloudport>8080</cloudport></root>", "", 1, 8080, true},
        {"port -1 and text", "<root><cloud>on</cloud><cloudport>-1</cloudport></root>", "", 0, -1, true},
    };
    for (const Case& c : cases) {
        QFile::remove(AppPath("res/product.xml"));
        if (!c.product.isEmpty()) {
            WriteFile("res/product.xml", c.product);
        }
        CCustomizedProduct::ReleaseInstance();
        const CCustomizedProduct* product = CCustomizedProduct::GetInstance();
        EXPECT_EQ(product->m_strManager, c.manager) << c.name;
        EXPECT_EQ(product->m_nCloud, c.cloud) << c.name;
        EXPECT_EQ(product->m_nCloudPort, c.cloudPort) << c.name;
        EXPECT_EQ(product->m_nUserManual, 0) << c.name;
        EXPECT_TRUE(product->m_strDefLang.empty()) << c.name;
        EXPECT_EQ(product->m_strLogoPath.empty(), !c.logo) << c.name;
    }
}

TEST_F(ConfigTest, LanguagesNeedATranslationFileAndADisplayName)
{
    WriteFile("res/language.xml", "<root><Eng>English</Eng><Chs>Chinese</Chs><a.q>Short</a.q></root>");
    WriteFile("lang/lang_Eng.qm", "x");
    WriteFile("lang/LANG_Chs.QM", "x");  // the match ignores case
    WriteFile("lang/lang_Deu.qm", "x");  // no display name
    WriteFile("lang/a.qm", "x");         // short name: first three of the last six characters
    WriteFile("lang/notes.txt", "x");
    ASSERT_TRUE(QDir().mkpath(AppPath("lang/dir_Fra.qm")));
    const CCustomizedProduct* product = CCustomizedProduct::GetInstance();
    // Deu is dropped for lack of a display name, notes.txt and dir_Fra.qm are not listed, and the
    // map is keyed by the short name taken from each file name.
    const std::map<std::string, std::string> expected = {{"Chs", "Chinese"}, {"Eng", "English"}, {"a.q", "Short"}};
    EXPECT_EQ(product->m_oLanguageMap, expected);
    // Without product.xml the languages are still listed.
    EXPECT_TRUE(product->m_strManager.empty());

    QFile::remove(AppPath("res/language.xml"));
    CCustomizedProduct::ReleaseInstance();
    // Without res/language.xml no translation file has a display name, so the list comes back
    // empty.
    EXPECT_TRUE(CCustomizedProduct::GetInstance()->m_oLanguageMap.empty());
}
