#pragma once

#include "support/vym_gui_env.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <ostream>
#include <string>

class QPushButton;

// Readable texts in the failure reports.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The linkage pages' fixture: the pop-up messages collected; the administrator logged in unless a
// test logs in somebody else.
class LinkageTest : public GuiTest
{
protected:
    void SetUp() override;

    // The push button of the widget showing this text (the forms rename their buttons).
    static QPushButton* Button(QWidget* parent, const QString& text);
    static void Click(QWidget* parent, const QString& text);
    // The texts of the pop-up messages so far, oldest first, and the kind of the last one (-1: none).
    static QStringList PopTexts();
    static int LastKind();
    static QString ErrText(int code);
    // Runs one statement on the service's database; its result code.
    static int Sql(const std::string& sql);
    // Config.xml as it stands: its bytes and its file's identity (a save replaces the file).
    QByteArray ConfigFileState() const;
    // The shown window once its pending layout and title updates are done (GrabShipped).
    static QImage Grab(QWidget* window, const QString& name);

    QWidget m_oMain;
};

class AlarmConfigLinkCfg;
class QMenu;

// The linkage pages against devices of the stand-in: group "Hall" holds the recorder "NVR" (inputs Door
// and Window, output Siren; channel 1 "Gate", channel 2 "Yard" with preset 5 "Gate") and the PTZ camera
// "CAM" (outputs Bell and "Horn [2]"; presets 5 "Gate" and 7 "Hall [B]"); "NVR2" (no inputs, no
// outputs) stands outside any group. All online.
class LinkageDevicesTest : public LinkageTest
{
protected:
    void SetUp() override;

    static unsigned long long CameraId(int group, int device);
    // Adds a user with right 800 (and the given others) listing these cameras; nobody logged in after.
    int AddUserWithCameras(const std::string& name, int level, const std::vector<unsigned long long>& cameras);
    // The entries of the editor's alarm-type menu ("Online/Offline>Device Online", ...).
    static QStringList MenuEntries(const QMenu* menu);
    // Chooses an alarm type of the editor's menu as the operator does.
    static void ChooseType(AlarmConfigLinkCfg& editor, int code);
    // Posts a device event to the editor through its relay and waits until the GUI thread has it.
    static void SendEvent(AlarmConfigLinkCfg& editor, int type, long long objectId);

    static const char kPassword[];

    int m_nGroup = -1;
    int m_nRecorder = -1;
    int m_nRecorder2 = -1;
    int m_nCam = -1;
    int m_nGate = -1;       // recorder channel 1 (type 49)
    int m_nYard = -1;       // recorder channel 2 (type 49, PTZ)
    int m_nLobby = -1;      // the camera's channel (type 112, PTZ)
    int m_nBackGroup = -1;  // the group NVR2's channel went to
    int m_nBack = -1;       // NVR2's channel (type 49)
};
