// The module table: names, descriptions and tab titles by page id, and their translation context.

#include "gui/common/module_table.h"
#include "support/vym_context_translator.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>

// Ids 10 to 12 have only tab names, id 0 has no description, and ids outside the table such as 13
// and -1 give empty texts.
TEST(ModuleTable, TextsByPageIdAndTheirContext)
{
    const QString live = QStringLiteral("View live video and manage live view.");
    const struct {
        int id;
        const char* name;
        const char* desc;
        const char* tab;
    } cases[] = {
        {0, "Control Panel", "", "Control Panel"},
        {1, "Live View", "View live video and manage live view.", "Live View(1)"},
        {2, "Playback", "Search for and play back recordings.", "Playback"},
        {5, "Alarm Configuration", "Configure arming schedules and triggered actions.", "Alarm Configuration"},
        {8, "Alarm Records", "View real-time alarms when any exception occurs.", "Alarm Records"},
        {9, "System Configuration", "Configure PC client system parameters.", "System Configuration"},
        {10, "", "", "Live View(2)"},
        {11, "", "", "Live View(3)"},
        {12, "", "", "Live View(4)"},
        {13, "", "", ""},
        {-1, "", "", ""},
    };
    // Strings are compared as std::string so that gtest prints readable values on failure.
    for (const auto& c : cases) {
        EXPECT_EQ(ModuleTable::GetModuleName(c.id).toStdString(), c.name) << c.id;
        EXPECT_EQ(ModuleTable::GetModuleDesc(c.id).toStdString(), c.desc) << c.id;
        EXPECT_EQ(ModuleTable::GetTabName(c.id).toStdString(), c.tab) << c.id;
    }

    // Every text is looked up in the home tiles' context; an id outside the table stays untranslated.
    ContextTranslator translator;
    // With this translator installed, each looked-up text comes back prefixed with "[HomeBtn] ",
    // which shows the context used; empty results stay empty.
    QApplication::installTranslator(&translator);
    EXPECT_EQ(ModuleTable::GetModuleName(4).toStdString(), "[HomeBtn] Device Management");
    EXPECT_EQ(ModuleTable::GetModuleDesc(1), QStringLiteral("[HomeBtn] ") + live);
    EXPECT_EQ(ModuleTable::GetTabName(11).toStdString(), "[HomeBtn] Live View(3)");
    EXPECT_TRUE(ModuleTable::GetModuleName(13).isEmpty());
    EXPECT_TRUE(ModuleTable::GetModuleDesc(0).isEmpty());
    // Removed so that later tests get untranslated texts.
    QApplication::removeTranslator(&translator);
}
