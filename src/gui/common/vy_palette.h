/*
 * Named colour constants and kOrder, a table of their addresses by position, so a colour can be
 * reached by index 0 to kCount - 1; the number after each definition is that index. A colour built
 * without an alpha is fully opaque. Several names hold equal values but are separate objects.
 */
#pragma once

#include <QColor>

// The colours the program's own widgets paint with (delegates, models, headers, timeline, calendar,
// editors), in their fixed order. One copy for the whole program; nothing changes them.
namespace VyPalette {
// The Clear twin after each mark colour has the same red, green and blue with alpha 0.
inline const QColor kMarkGreen{126, 192, 54};                  // 0
// Alpha 0: painting with it in Qt's default source-over mode leaves what lies underneath
// unchanged.
inline const QColor kMarkGreenClear{126, 192, 54, 0};          // 1
inline const QColor kMarkOrange{255, 153, 51};                 // 2
inline const QColor kMarkOrangeClear{255, 153, 51, 0};         // 3
inline const QColor kMarkBlue{73, 73, 255};                    // 4
inline const QColor kMarkBlueClear{73, 73, 255, 0};            // 5
// kCalendarSelectedText equals kCalendarFill, both white, yet each keeps its own index, 9 and 7.
inline const QColor kCalendarSelectedFill{74, 150, 229};       // 6
inline const QColor kCalendarFill{255, 255, 255};              // 7
inline const QColor kCalendarTodayOutline{49, 88, 145};        // 8
inline const QColor kCalendarSelectedText{255, 255, 255};      // 9
inline const QColor kCalendarOtherMonthText{200, 200, 200};    // 10
inline const QColor kCalendarText{32, 32, 32};                 // 11
inline const QColor kAlarmText{255, 0, 0};                     // 12
inline const QColor kLinkText{51, 102, 204};                   // 13
// kCapacityText, kHoverText, kDiskPen, kFileTreeText and several more are all opaque black, each a
// separate entry.
inline const QColor kCapacityText{0, 0, 0};                    // 14
inline const QColor kDeviceOnlineText{45, 45, 45};             // 15
inline const QColor kHoverText{0, 0, 0};                       // 16
inline const QColor kDeviceOfflineText{175, 175, 175};         // 17
inline const QColor kDeviceOfflineCheckedText{200, 200, 200};  // 18
// 189, 220, 255 recurs at 30, 59, 65, 67 and 81 as kFileTreeHover, kUpgradeHover, kTreeHover,
// kPrivilegeHover and kStatusHover, so changing one value leaves the others.
inline const QColor kHoverBackground{189, 220, 255};           // 19
inline const QColor kGridLine{207, 214, 219};                  // 20
// kDiskRed repeats kAlarmText's 255, 0, 0 under a separate name and index.
inline const QColor kDiskRed{255, 0, 0};                       // 21
inline const QColor kDiskGreen{0, 255, 0};                     // 22
inline const QColor kDiskGrey{225, 225, 225};                  // 23
inline const QColor kDiskBlue{0, 0, 255};                      // 24
inline const QColor kDiskPen{0, 0, 0};                         // 25
inline const QColor kEmapPreviewFill{247, 255, 87};            // 26
// Built from the Qt::GlobalColor values Qt::lightGray and, on the next line, Qt::white rather than
// from components.
inline const QColor kEmapPreviewPen{Qt::lightGray};            // 27
inline const QColor kEmapPictureFill{Qt::white};               // 28
// 126, 179, 239 recurs as kUpgradeSelected at 58 and kTreeSelected at 64.
inline const QColor kFileTreeSelected{126, 179, 239};          // 29
inline const QColor kFileTreeHover{189, 220, 255};             // 30
inline const QColor kFileTreeRow{244, 245, 247};               // 31
inline const QColor kFileTreeLine{213, 217, 220};              // 32
inline const QColor kFileTreeText{0, 0, 0};                    // 33
inline const QColor kFileHeaderFill{220, 225, 228};            // 34
inline const QColor kFileHeaderText{63, 68, 71};               // 35
inline const QColor kFileHeaderLine{178, 182, 185};            // 36
inline const QColor kRecordRowFill{240, 240, 240};             // 37
// Numbered names within a group follow their order in kOrder, 38 to 42 here.
inline const QColor kTimeHeader1{102, 102, 102};               // 38
inline const QColor kTimeHeader2{51, 51, 51};                  // 39
inline const QColor kTimeHeader3{255, 153, 0};                 // 40
inline const QColor kTimeHeader4{0, 0, 0};                     // 41
inline const QColor kTimeHeader5{0, 204, 255};                 // 42
inline const QColor kRecordType1{49, 88, 145};                 // 43
inline const QColor kRecordType2{204, 51, 51};                 // 44
inline const QColor kRecordType3{0, 255, 0};                   // 45
inline const QColor kRecordType4{210, 53, 134};                // 46
// kTimeline1 repeats kTimeHeader3's 255, 153, 0 at a different index.
inline const QColor kTimeline1{255, 153, 0};                   // 47
inline const QColor kTimeline2{192, 192, 192};                 // 48
inline const QColor kTimeline3{255, 102, 0};                   // 49
inline const QColor kTimeline4{10, 126, 162};                  // 50
inline const QColor kTimeline5{34, 34, 34};                    // 51
inline const QColor kTimeline6{15, 15, 15};                    // 52
// Every entry's index is its position: inserting or removing one, such as this at 53, shifts all
// later indices, so kOrder and kCount must change with it.
inline const QColor kSpareDark28{28, 28, 28};                  // 53
inline const QColor kRecPlan1{172, 182, 185};                  // 54
inline const QColor kRecPlan2{0, 0, 0};                        // 55
inline const QColor kRecPlan3{247, 245, 233};                  // 56
inline const QColor kRecPlan4{138, 201, 229};                  // 57
inline const QColor kUpgradeSelected{126, 179, 239};           // 58
inline const QColor kUpgradeHover{189, 220, 255};              // 59
inline const QColor kUpgradeRow{255, 255, 255};                // 60
inline const QColor kProgressBorder{182, 186, 189};            // 61
inline const QColor kProgressText{40, 40, 40};                 // 62
inline const QColor kTaskListLine{219, 222, 226};              // 63
inline const QColor kTreeSelected{126, 179, 239};              // 64
inline const QColor kTreeHover{189, 220, 255};                 // 65
inline const QColor kTreeRow{255, 255, 255};                   // 66
inline const QColor kPrivilegeHover{189, 220, 255};            // 67
// kSpareWhite68, kSpareWhite80 and several row fills repeat white; only their index tells them
// apart in kOrder.
inline const QColor kSpareWhite68{255, 255, 255};              // 68
inline const QColor kWallGridLine{0, 0, 0};                    // 69
// kSplit1 and kSplit2 share 0, 250, 0 as separate entries.
inline const QColor kSplit1{0, 250, 0};                        // 70
inline const QColor kSplit2{0, 250, 0};                        // 71
inline const QColor kSplit3{0, 0, 0};                          // 72
// Alpha 200 of 255 is about 78 percent opaque, so what lies beneath shows faintly.
inline const QColor kSplit4{0, 0, 255, 200};                   // 73
inline const QColor kSplit5{255, 255, 255};                    // 74
inline const QColor kSmartSearch1{14, 244, 9};                 // 75
// Alpha 50 is about 20 percent opaque: a light wash of kSmartSearch1's green.
inline const QColor kSmartSearch2{14, 244, 9, 50};             // 76
inline const QColor kSmartSearch3{255, 255, 255};              // 77
inline const QColor kPictureBackground{45, 45, 45};            // 78
inline const QColor kSpareDark10{10, 10, 10};                  // 79
inline const QColor kSpareWhite80{255, 255, 255};              // 80
inline const QColor kStatusHover{189, 220, 255};               // 81
inline const QColor kStatusRow{255, 255, 255};                 // 82
inline const QColor kSpareGrey83{225, 225, 225};               // 83

// kOrder's size is kCount: more initialisers than 84 do not compile, while fewer leave the
// trailing pointers null, so a new colour needs its line here, an address in kOrder and a larger
// count.
constexpr int kCount = 84;
// Every entry above, in order.
inline const QColor* const kOrder[kCount] = {
    &kMarkGreen,
    &kMarkGreenClear,
    &kMarkOrange,
    &kMarkOrangeClear,
    &kMarkBlue,
    &kMarkBlueClear,
    &kCalendarSelectedFill,
    &kCalendarFill,
    &kCalendarTodayOutline,
    &kCalendarSelectedText,
    &kCalendarOtherMonthText,
    &kCalendarText,
    &kAlarmText,
    &kLinkText,
    &kCapacityText,
    &kDeviceOnlineText,
    &kHoverText,
    &kDeviceOfflineText,
    &kDeviceOfflineCheckedText,
    &kHoverBackground,
    &kGridLine,
    &kDiskRed,
    &kDiskGreen,
    &kDiskGrey,
    &kDiskBlue,
    &kDiskPen,
    &kEmapPreviewFill,
    &kEmapPreviewPen,
    &kEmapPictureFill,
    &kFileTreeSelected,
    &kFileTreeHover,
    &kFileTreeRow,
    &kFileTreeLine,
    &kFileTreeText,
    &kFileHeaderFill,
    &kFileHeaderText,
    &kFileHeaderLine,
    &kRecordRowFill,
    &kTimeHeader1,
    &kTimeHeader2,
    &kTimeHeader3,
    &kTimeHeader4,
    &kTimeHeader5,
    &kRecordType1,
    &kRecordType2,
    &kRecordType3,
    &kRecordType4,
    &kTimeline1,
    &kTimeline2,
    &kTimeline3,
    &kTimeline4,
    &kTimeline5,
    &kTimeline6,
    &kSpareDark28,
    &kRecPlan1,
    &kRecPlan2,
    &kRecPlan3,
    &kRecPlan4,
    &kUpgradeSelected,
    &kUpgradeHover,
    &kUpgradeRow,
    &kProgressBorder,
    &kProgressText,
    &kTaskListLine,
    &kTreeSelected,
    &kTreeHover,
    &kTreeRow,
    &kPrivilegeHover,
    &kSpareWhite68,
    &kWallGridLine,
    &kSplit1,
    &kSplit2,
    &kSplit3,
    &kSplit4,
    &kSplit5,
    &kSmartSearch1,
    &kSmartSearch2,
    &kSmartSearch3,
    &kPictureBackground,
    &kSpareDark10,
    &kSpareWhite80,
    &kStatusHover,
    &kStatusRow,
    &kSpareGrey83,
};
}  // namespace VyPalette
