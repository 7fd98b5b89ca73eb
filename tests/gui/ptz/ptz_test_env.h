#pragma once

// The PTZ panel over the real service: a recorder whose channel 2 is a PTZ channel with presets, two
// patrol routes and a recorded track (device type 49: the type flag set), and a PTZ camera added as
// type 0 (its channel camera type 112: the flag clear) with presets and a route but no track yet.
// Each is played live in a pane of its own, so that the panel binds as a host binds it.

#include "gui/pane/video_play.h"
#include "gui/ptz/video_ptz.h"
#include "support/vym_gui_env.h"
#include "ui_video_ptz.h"
#include "vodrel_sim.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class QAbstractButton;
class QComboBox;

class PtzTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The simulation this test loads; a test class may offer another.
    virtual const char* Simulation() const;
    // Hands the stand-in that simulation; a test class may load it another way (from a file).
    virtual void LoadSimulation();

    // The panel bound to the pane as a host binds it ("Window%1").
    void Bind(VideoPtz& panel, VideoPlay& pane);
    // A shown panel bound to the pane.
    std::unique_ptr<VideoPtz> MakePanel(VideoPlay& pane);

    // A pane playing the camera live at that index of screen 0.
    std::unique_ptr<VideoPlay> PlayingPane(unsigned long long camera, int index);

    // Presses and releases inside the button's own shape, as the mouse would.
    static void Press(QAbstractButton* button);
    static void Release(QAbstractButton* button);
    static void Click(QAbstractButton* button);
    // Chooses the entry as the operator does (current entry, then activated).
    static void Choose(QComboBox* box, const QString& text);
    static QStringList Texts(const QComboBox* box);
    // Clicks the shown button of the dialog with that caption ("Yes", "No", ...).
    static void ClickCaption(QWidget* dialog, const QString& caption);

    // What reached the stand-in's PTZ channel.
    static VSIM_PtzState Ptz(const char* key, int channel);
    static bool RouteStored(int devId, int number);

    // Texts of the pop-up messages of that kind, oldest first.
    static QStringList Messages(int kind);

    static unsigned long long Camera(int groupId, int deviceId);

    int m_nGroup = -1;
    int m_nRecorder = -1;
    int m_nYardDev = -1;  // recorder channel 2, type 49
    int m_nDomeDev = -1;  // the PTZ camera's channel, type 112
    unsigned long long m_ullYard = 0;
    unsigned long long m_ullDome = 0;
    QWidget m_oMainWindow;
};
