/*
 * Holds the translated templates of operation-log entries, keyed by operation code. Callers fill
 * the %1 and %2 placeholders with QString::arg. The single instance fills its table once in the
 * constructor, in the language installed at first use, and GetText answers by plain lookup.
 */
#include "gui/common/txt_log_str.h"

TxtLogStr* TxtLogStr::GetInstance()
{
    // Lives until the process ends, like the other text tables.
    static TxtLogStr instance;
    // Shared by every caller, so the table is filled only once.
    return &instance;
}

TxtLogStr::TxtLogStr()
{
    // The only place the table is filled, so later language changes leave its texts as first
    // translated.
    InitMap();
}

QString TxtLogStr::GetText(int code) const
{
    // QMap::value gives an empty QString for a code without an entry, such as anything above 117
    // or below 0. Unlike the error table, there is no fallback text.
    return m_oTexts.value(code);
}

void TxtLogStr::InitMap()
{
    // 0 to 2 are session entries with the user in %1. The failed login adds a second argument in
    // brackets.
    m_oTexts.insert(0, tr("User %1 login, result: succeeded"));
    m_oTexts.insert(1, tr("User %1 login, result: failed, cause: incorrect password (%2)"));
    m_oTexts.insert(2, tr("User %1 logout, result: succeeded"));
    // 3 to 5 take two arguments, in the order the placeholders appear, for add, edit and delete.
    m_oTexts.insert(3, tr("add device(%1)(%2)"));
    m_oTexts.insert(4, tr("edit device(%1)(%2)"));
    m_oTexts.insert(5, tr("delete device(%1)(%2)"));
    // Camera groups: the service writes the group name as the device name and no parameter.
    m_oTexts.insert(6, tr("add group(%1)"));
    m_oTexts.insert(7, tr("edit group(%1)"));
    m_oTexts.insert(8, tr("delete group(%1)"));
    // Users run add, delete, edit, unlike devices' add, edit, delete. The code, not its place in a
    // group, picks the verb.
    m_oTexts.insert(9, tr("add user(%1)(%2)"));
    m_oTexts.insert(10, tr("delete user(%1)(%2)"));
    m_oTexts.insert(11, tr("edit user(%1)(%2)"));
    // 12 and 14 to 16 take one argument. 13 and 17 to 20 have no placeholder at all.
    m_oTexts.insert(12, tr("alarm-triggered storage(%1)"));
    m_oTexts.insert(13, tr("alarm-triggered live view"));
    m_oTexts.insert(14, tr("alarm-triggered preset(%1)"));
    m_oTexts.insert(15, tr("alarm-triggered alarm output(%1)"));
    m_oTexts.insert(16, tr("alarm-triggered sending email(%1)"));
    m_oTexts.insert(17, tr("add alarm-triggered recording"));
    m_oTexts.insert(18, tr("delete alarm-triggered recording"));
    m_oTexts.insert(19, tr("add alarm record"));
    m_oTexts.insert(20, tr("acknowledge alarm"));
    // 21 to 35 come in triples of add, delete and modify, one triple per triggered action, each
    // with two placeholders.
    m_oTexts.insert(21, tr("add %1 alarm-triggered %2 live view configuration"));
    m_oTexts.insert(22, tr("delete %1 alarm-triggered %2 live view configuration"));
    m_oTexts.insert(23, tr("modify %1 alarm-triggered %2 live view configuration"));
    m_oTexts.insert(24, tr("add %1 alarm-triggered %2 preset configuration"));
    m_oTexts.insert(25, tr("delete %1 alarm-triggered %2 preset configuration"));
    m_oTexts.insert(26, tr("modify %1 alarm-triggered %2 preset configuration"));
    m_oTexts.insert(27, tr("add %1 alarm-triggered %2 record configuration"));
    m_oTexts.insert(28, tr("delete %1 alarm-triggered %2 record configuration"));
    m_oTexts.insert(29, tr("modify %1 alarm-triggered %2 record configuration"));
    m_oTexts.insert(30, tr("add %1 alarm-triggered %2 alarm output configuration"));
    m_oTexts.insert(31, tr("delete %1 alarm-triggered %2 alarm output configuration"));
    m_oTexts.insert(32, tr("modify %1 alarm-triggered %2 alarm output configuration"));
    // The e-mail triple has only %1, so it takes a single argument.
    m_oTexts.insert(33, tr("add %1 alarm-triggered sending email configuration"));
    m_oTexts.insert(34, tr("delete %1 alarm-triggered sending email configuration"));
    m_oTexts.insert(35, tr("modify %1 alarm-triggered sending email configuration"));
    // 36 to 38 name one storage device each.
    m_oTexts.insert(36, tr("add Storage Device(%1)"));
    m_oTexts.insert(37, tr("delete Storage Device(%1)"));
    m_oTexts.insert(38, tr("modify Storage Device(%1)"));
    // 39 takes two arguments; 40 takes none.
    m_oTexts.insert(39, tr("modify the system configuration items(%1)(%2)"));
    m_oTexts.insert(40, tr("save system configuration"));
    m_oTexts.insert(41, tr("add video records(%1)"));
    // 42 to 60 cover live view, playback, files, downloads, snapshots, recording, broadcast and
    // audio. The start entries take one argument and most stop entries none, but 58 and 60 also
    // take one.
    m_oTexts.insert(42, tr("start live view(%1)"));
    m_oTexts.insert(43, tr("start reqMode(%1)"));
    m_oTexts.insert(44, tr("stop live view"));
    m_oTexts.insert(45, tr("start playback(%1)"));
    m_oTexts.insert(46, tr("stop playback"));
    m_oTexts.insert(47, tr("play file(%1)"));
    m_oTexts.insert(48, tr("stop playing file"));
    m_oTexts.insert(49, tr("pause play"));
    m_oTexts.insert(50, tr("start downloading recording(%1)"));
    m_oTexts.insert(51, tr("stop downloading recording"));
    m_oTexts.insert(52, tr("snapshot(%1)"));
    m_oTexts.insert(53, tr("start local recording(%1)"));
    m_oTexts.insert(54, tr("stop local recording"));
    m_oTexts.insert(55, tr("start remote recording(%1)"));
    m_oTexts.insert(56, tr("stop remote recording"));
    m_oTexts.insert(57, tr("start voice broadcast(%1)"));
    m_oTexts.insert(58, tr("stop voice broadcast(%1)"));
    m_oTexts.insert(59, tr("start two-way audio(%1)"));
    m_oTexts.insert(60, tr("stop two-way audio(%1)"));
    // 61 to 71 put %2 before %1 in the text, and arg still fills %1 first. So
    // .arg(device).arg(preset) with "Cam1" and "3" gives "set preset(3) for device[Cam1]".
    m_oTexts.insert(61, tr("set preset(%2) for device[%1]"));
    m_oTexts.insert(62, tr("delete preset(%2) for device[%1]"));
    m_oTexts.insert(63, tr("activate preset (%2) for device [%1]"));
    m_oTexts.insert(64, tr("set home position(%2) for device[%1] "));
    // 65 has no placeholder, unlike 64.
    m_oTexts.insert(65, tr("cancel home position"));
    m_oTexts.insert(66, tr("set patrol route(%2) for device[%1]"));
    m_oTexts.insert(67, tr("delete patrol route(%2) for device[%1]"));
    m_oTexts.insert(68, tr("start recording patrol route(%2) for device[%1] "));
    m_oTexts.insert(69, tr("stop recording patrol route(%2) for device[%1] "));
    m_oTexts.insert(70, tr("start patrol route(%2) for device[%1] "));
    m_oTexts.insert(71, tr("stop patrol route(%2) for device[%1] "));
    // 72 to 74 take only the device.
    m_oTexts.insert(72, tr("set patrol plan of device[%1]"));
    m_oTexts.insert(73, tr("start patrol plan of device[%1]"));
    m_oTexts.insert(74, tr("stop patrol plan of device[%1]"));
    // 75 and 76 reverse their placeholders like the preset entries, with the device always in %1.
    m_oTexts.insert(75, tr("set System Time(%2) for device[%1]"));
    m_oTexts.insert(76, tr("set NTP Server(%2) for device[%1] "));
    // 77 to 80 put %1 first in the text: the resource or plan, then the camera in %2.
    m_oTexts.insert(77, tr("configure storage resource(%1) for camera(%2)"));
    m_oTexts.insert(78, tr("delete storage resource(%1) of camera(%2)"));
    m_oTexts.insert(79, tr("configure recording plan(%1) of camera(%2)"));
    m_oTexts.insert(80, tr("delete recording schedule(%1) of camera(%2)"));
    // 81 to 83 form an add, modify, delete triple for schedule templates.
    m_oTexts.insert(81, tr("add schedule template(%1)"));
    m_oTexts.insert(82, tr("modify schedule template(%1)"));
    m_oTexts.insert(83, tr("delete schedule template(%1)"));
    // 84 to 89 each take the video wall's name in %1.
    m_oTexts.insert(84, tr("add video wall(%1)"));
    m_oTexts.insert(85, tr("delete video wall(%1)"));
    m_oTexts.insert(86, tr("modify video wall(%1)"));
    m_oTexts.insert(87, tr("bind video wall(%1) channel"));
    m_oTexts.insert(88, tr("unbind video wall(%1) channel"));
    m_oTexts.insert(89, tr("set layout of video wall(%1)"));
    // 90 has the same text as 42. 91, unlike 44, takes an argument.
    m_oTexts.insert(90, tr("start live view(%1)"));
    m_oTexts.insert(91, tr("stop live view(%1)"));
    // 92 to 101 cover e-maps, hot spots and hot zones. Each takes one argument.
    m_oTexts.insert(92, tr("add e-map(%1)"));
    m_oTexts.insert(93, tr("delete e-map(%1)"));
    m_oTexts.insert(94, tr("modify e-map(%1)"));
    m_oTexts.insert(95, tr("add hot spot (%1)"));
    m_oTexts.insert(96, tr("delete hot spot(%1)"));
    m_oTexts.insert(97, tr("modify hot spot(%1)"));
    m_oTexts.insert(98, tr("clear hot spot(%1) alarm"));
    m_oTexts.insert(99, tr("add hot zone(%1)"));
    m_oTexts.insert(100, tr("delete hot zone(%1)"));
    m_oTexts.insert(101, tr("modify hot zone(%1)"));
    // 102 to 113 have no placeholder: one entry per configuration page.
    m_oTexts.insert(102, tr("modify the system configuration (Video)"));
    m_oTexts.insert(103, tr("modify the system configuration (Audio)"));
    m_oTexts.insert(104, tr("modify the system configuration (Picture)"));
    m_oTexts.insert(105, tr("modify the system configuration (Recording)"));
    m_oTexts.insert(106, tr("modify the system configuration (Startup)"));
    m_oTexts.insert(107, tr("modify the system configuration (Serial Port)"));
    m_oTexts.insert(108, tr("modify the system configuration (Log)"));
    m_oTexts.insert(109, tr("modify the system configuration (Alarm)"));
    m_oTexts.insert(110, tr("modify the system configuration (Service)"));
    m_oTexts.insert(111, tr("modify the system configuration (Email)"));
    m_oTexts.insert(112, tr("modify the system configuration (File Management)"));
    m_oTexts.insert(113, tr("modify the system configuration (Language)"));
    // 114 to 116 repeat the two-placeholder add, delete, modify pattern of 21 to 23.
    m_oTexts.insert(114, tr("add %1 alarm-triggered %2 playing on video wall configuration"));
    m_oTexts.insert(115, tr("delete %1 alarm-triggered %2 playing on video wall configuration"));
    m_oTexts.insert(116, tr("modify %1 alarm-triggered %2 playing on video wall configuration"));
    // The last entry takes one argument; codes past 117 get an empty text from GetText.
    m_oTexts.insert(117, tr("alarm-triggered playing on video wall(%1)"));
}
