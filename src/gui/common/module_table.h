#pragma once

#include <QCoreApplication>
#include <QString>

// The program's modules by page id: the ids the frame keeps its pages by, and each module's name,
// description and tab title that the pages, the title bar, the tab bar and both home pages show.
class ModuleTable
{
    // The texts keep the translation context of the home tiles, which showed them first.
    Q_DECLARE_TR_FUNCTIONS(HomeBtn)

public:
    static constexpr int kHomePage = 0;
    static constexpr int kLivePage = 1;  // the main window's live page, screen 1
    static constexpr int kPlaybackPage = 2;
    static constexpr int kEmapPage = 3;
    static constexpr int kDevicePage = 4;
    static constexpr int kAlarmConfigPage = 5;
    static constexpr int kUserPage = 6;
    static constexpr int kLogPage = 7;
    static constexpr int kAlarmRecordPage = 8;
    static constexpr int kSysConfigPage = 9;
    // The live pages of the auxiliary screens 2 to 4.
    static constexpr int kFirstAuxLivePage = 10;
    static constexpr int kLastAuxLivePage = 12;

    // Translated module texts of a page id; empty for an id without a module.
    static QString GetModuleName(int pageId);
    static QString GetModuleDesc(int pageId);
    // The live pages carry their screen's number, every other page its module name.
    static QString GetTabName(int pageId);
};
