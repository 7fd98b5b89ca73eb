#pragma once

// The camera tree panel over the real service: a recorder with three online channels and an offline
// one, and a camera with two streams, stored through the facade and sorted into two groups.

#include "gui/common/group_panel.h"
#include "support/vym_gui_env.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class TreeNode;

class GroupPanelTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A shown panel of that mode.
    std::unique_ptr<GroupPanel> MakePanel(int mode, bool checkable = false, GroupPanel::NodeFilter filter = nullptr);

    static unsigned long long Camera(int groupId, int deviceId);
    // The node and row of a value (its type counts), null / invalid when the tree has none.
    static TreeNode* Node(GroupPanel& panel, const QVariant& value);
    static QModelIndex Index(GroupPanel& panel, const QVariant& value);
    // Top-level texts in tree order.
    static QStringList GroupTexts(GroupPanel& panel);

    // Presses a row button of the value's row as the mouse would. A menu it opens is handed to
    // `onMenu` (with its entries: texts, "-" for separators, a trailing "[off]" when disabled), which
    // may trigger one; the menu is closed afterwards.
    void PressButton(GroupPanel& panel, const QVariant& value, int buttonId,
                     const std::function<void(QMenu* menu, const QStringList& entries)>& onMenu = nullptr);
    static void Trigger(QMenu* menu, const QString& text);

    // The recorder's SetSystemTimeCfg calls so far, by simulated device key.
    static int TimeSets(const char* key);

    // Logs in an operator holding these rights on exactly these device ids.
    void LoginOperator(const std::vector<int>& rights, const std::vector<int>& deviceIds);

    static const char kSimulation[];

    int m_nFront = -1;  // the recorder's four channels and the camera
    int m_nBack = -1;   // the camera and the offline channel
    int m_nRecorder = -1;
    int m_nCamera = -1;
    std::vector<int> m_oChannels;  // the recorder's channels 1 to 4 (4 offline)
    int m_nLobby = -1;             // the camera's channel
};
