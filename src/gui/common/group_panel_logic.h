#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class CDeviceBean;

// What the camera tree panel shows and offers, without widgets: the row buttons of each mode, the
// icons of a camera, the entries of its menus, the stream captions, the name a group may not take
// and the device a time sync goes to. Texts belong to the panel's translation context.
class GroupPanelLogic
{
    Q_DECLARE_TR_FUNCTIONS(GroupPanel)

public:
    // Panel modes: plain, live page, video wall, recordings of devices.
    enum Mode { kModePlain = 0, kModeLive = 1, kModeWall = 2, kModeDownload = 3 };

    // Row button ids; 0 is the view's "no button".
    static constexpr int kGroupMenuButton = 100;
    static constexpr int kCameraMenuButton = 101;
    static constexpr int kDownloadButton = 102;

    // Stream numbers of play_stream: the camera menu's entries, and "the service chooses".
    static constexpr int kMainStream = 0;
    static constexpr int kSubStream = 1;
    static constexpr int kThirdStream = 2;
    static constexpr int kAnyStream = 255;
    static constexpr int kMaxStreams = 3;

    // Result code of a name that exists already.
    static constexpr int kNameExists = 2033;

    static const char* const kGroupIcon;
    static const char* const kCameraOnlineIcon;
    static const char* const kCameraOfflineIcon;
    static const char* const kCloudMark;
    static const char* const kPlayingMark;

    struct Button {
        int id;
        QString image;
        QString hover;
    };

    // Menu entries in the order the menus list them.
    enum Entry {
        kEntryStreams,  // the camera's stream entries, as many as it has
        kEntrySeparator,
        kEntryGroupTimeSync,
        kEntrySequence,
        kEntrySequenceSingleWindow,
        kEntrySequenceMultipleWindow,
        kEntryRenameGroup,
        kEntryCameraTimeSync,
        kEntryConfiguration,
        kEntryRenameCamera,
        kEntryPlayback,
    };

    // The buttons of a group row and of a camera row in a mode; another mode counts as mode 0.
    static QList<Button> GroupButtons(int mode);
    static QList<Button> CameraButtons(int mode);

    // A device state in which a camera counts as online.
    static bool IsOnline(int state);
    static QString CameraIcon(int state);
    // Device types reached through the cloud account.
    static bool IsCloudType(int type);

    static QList<Entry> GroupMenu(int mode, int groupId);
    static QList<Entry> CameraMenu(int mode, int deviceState);

    // The caption of an encoding-format code; empty for an unknown code.
    static QString CodecName(int format);
    // A stream entry's text: its base caption and the format in parentheses ("()" when the format
    // is not known, -1); empty for a stream number outside 0 to 2.
    static QString StreamText(int stream, int format);

    // The default group's name, in any letter case, is taken.
    static QString DefaultGroupName();
    static bool IsDefaultGroupName(const QString& name);

    // The device whose clock a time sync sets: a recorder channel's recorder, else the device.
    static int SyncDeviceId(const CDeviceBean& device);
};
