// The camera import dialog: the device tree of on-line devices, importing the checked or all cameras
// into the selected group (or a selected member's group), the checks, the filters, adding groups and
// the member row buttons, with and without the group right.
#include "api/api_service.h"
#include "gui/common/search_edit.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/devices/group_import.h"
#include "group_test_env.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "support/vym_picture.h"
#include "gui/common/tree_row_button.h"

#include "vodrel_sim.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>

namespace {

// Fixture for the import dialog. The ids are -1 (and the member id 0) until MakeDevices fills
// them. The static helpers find nodes in a TreeModel by text or by value, rebuild model indexes
// from nodes and set checks through the model, so each test drives the dialog the way its views
// would.
class GroupImportTest : public GroupTabTest
{
protected:
    // As the administrator: the recorder with its two channels, the on-line camera "Cam", the
    // off-line camera "Off", the group "Hall" holding the recorder's channel 1, and "Lobby".
    void MakeDevices()
    {
        // A failed ASSERT here only returns from MakeDevices, so every test calls it inside
        // ASSERT_NO_FATAL_FAILURE to stop at once.
        ASSERT_EQ(LoginAdmin(), 0);
        unsigned long long gateCamera = 0;
        // AddRecorderChannel fills both the member id of the recorder's channel and the id of the
        // group holding it.
        ASSERT_NO_FATAL_FAILURE(AddRecorderChannel("127.0.30.1", "Gate", gateCamera, m_hall));
        // The full 64-bit member id is kept because the group tree stores member rows under that
        // value as a qulonglong.
        m_gateMember = gateCamera;
        CDeviceBean gate;
        // The low 32 bits of a member id are the channel's device id, and that device's
        // m_nParentId is the recorder.
        ASSERT_EQ(Service()->DevGetElement(static_cast<int>(gateCamera & 0xFFFFFFFFULL), gate), 0);
        m_nvr = gate.m_nParentId;
        // AddDevice returns a negative number on failure, so the id is stored and checked in one
        // step.
        ASSERT_GE(m_cam = AddDevice("Cam", "127.0.30.2", 0), 0);
        ASSERT_GE(m_off = AddDevice("Off", "127.0.30.3", 0, false), 0);
        ASSERT_GE(m_lobby = AddGroup("Lobby"), 0);
        // Both channels of the recorder are listed once its own channel reading is done.
        ASSERT_TRUE(WaitUntil([this] {
            // Each poll advances the simulation by 40, so the recorder's login and channel listing
            // can progress between reads.
            VSIM_Advance(40);
            std::map<int, std::list<CCameraInfo>> devices;
            Service()->DevGetAllDevAndCameraMap(devices);
            // operator[] inserts an empty list for an unlisted recorder, so the size stays 0 until
            // both channels arrive.
            return devices[m_nvr].size() == 2;
        }));
    }
    std::unique_ptr<GroupImport> MakeDialog()
    {
        // The size is fixed, so the trees lay out the same way in every run.
        auto dialog = std::make_unique<GroupImport>();
        dialog->resize(756, 459);
        dialog->show();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    // Returns the first node, in GetAllNodes order, whose text matches; if two nodes share a text
    // the later one is never found, and a missing text gives nullptr.
    static TreeNode* FindNode(TreeModel* model, const QString& text)
    {
        QList<TreeNode*> nodes;
        model->GetAllNodes(nullptr, &nodes);
        for (TreeNode* node : nodes) {
            if (node->GetBean().m_strText == text) {
                return node;
            }
        }
        return nullptr;
    }
    // QVariant equality can match across numeric types, so the type check is also required. For
    // example, a group id 5 held as int is not taken for a member value 5 held as qulonglong.
    static TreeNode* FindValue(TreeModel* model, const QVariant& value)
    {
        QList<TreeNode*> nodes;
        model->GetAllNodes(nullptr, &nodes);
        for (TreeNode* node : nodes) {
            if (node->GetBean().m_oValue == value && node->GetBean().m_oValue.userType() == value.userType()) {
                return node;
            }
        }
        return nullptr;
    }
    static QModelIndex IndexOf(TreeModel* model, const TreeNode* node)
    {
        // The root and nullptr both map to the invalid index, which Qt treats as the parent of
        // top-level rows.
        if (node == nullptr || node == model->GetRoot()) {
            return QModelIndex();
        }
        // The parent's index is built recursively first, so a grandchild's index is resolved down
        // from the top level.
        return model->index(node->Row(), 0, IndexOf(model, node->GetParent()));
    }
    static void Check(TreeModel* model, const TreeNode* node)
    {
        ASSERT_NE(node, nullptr);
        // Setting the state through setData with CheckStateRole goes through the same path as a
        // click on the box, including any propagation the model applies.
        model->setData(IndexOf(model, node), Qt::Checked, Qt::CheckStateRole);
    }
    static QStringList ChildTexts(const TreeNode* parent)
    {
        QStringList texts;
        // Only direct children are read, in row order; deeper levels are not included.
        for (int row = 0; row < parent->ChildCount(); ++row) {
            texts << parent->Child(row)->GetBean().m_strText;
        }
        return texts;
    }
    static QList<QVariant> Checked(TreeModel* model)
    {
        QList<QVariant> values;
        // The order is whatever GetCheckedValues reports; the tests compare it only with another
        // call or with emptiness.
        model->GetCheckedValues(&values);
        return values;
    }
    // The channel nodes of the recorder, in the tree's order.
    static QList<TreeNode*> Channels(GroupImport& dialog)
    {
        QList<TreeNode*> channels;
        TreeModel* model = dialog.GetEncModel();
        // Only top-level nodes whose text is "nvr" are searched, so a missing recorder yields an
        // empty list rather than a failure.
        for (int row = 0; row < model->GetRoot()->ChildCount(); ++row) {
            TreeNode* top = model->GetRoot()->Child(row);
            if (top->GetBean().m_strText == QStringLiteral("nvr")) {
                for (int c = 0; c < top->ChildCount(); ++c) {
                    channels << top->Child(c);
                }
            }
        }
        return channels;
    }
    QStringList MemberCodes(int groupId) const
    {
        QStringList codes;
        CGroupBean group;
        Service()->GroupGetElement(groupId, group);
        // Codes follow the order of the group's member list, which lets a test check the order in
        // which members were added.
        for (const CCameraBean& camera : group.m_oCameraList) {
            CDeviceBean device;
            // The low 32 bits of the member id select the device record whose code is read.
            Service()->DevGetElement(static_cast<int>(camera.m_ullCameraId & 0xFFFFFFFFULL), device);
            codes << QString::fromStdString(device.m_strDevCode);
        }
        return codes;
    }

    // Group id of "Hall", set by AddRecorderChannel.
    int m_hall = -1;
    int m_lobby = -1;
    int m_nvr = -1;
    int m_cam = -1;
    int m_off = -1;
    // Member id of the recorder's channel in Hall; the group tree's row values use this full id.
    unsigned long long m_gateMember = 0;
};

}  // namespace

TEST_F(GroupImportTest, TheDeviceTreeOffersOnlineDevicesWithTheirCameras)
{
    ASSERT_NO_FATAL_FAILURE(MakeDevices());
    // Channel 2 goes off line: the recorder still offers it, with the off-line icon.
    ASSERT_EQ(VSIM_SetChannelStatus("nvr", 2, 0, 1), 1);
    // The result is kept rather than asserted here, so the tree checks still run; it is asserted
    // just before the icon count that depends on it.
    const bool channelOffline = WaitUntil([this] {
        VSIM_Advance(40);
        std::map<int, std::list<CCameraInfo>> devices;
        Service()->DevGetAllDevAndCameraMap(devices);
        for (const CCameraInfo& camera : devices[m_nvr]) {
            if (camera.m_nOnline == 0) {
                return true;
            }
        }
        return false;
    });
    auto dialog = MakeDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Import Camera"));
    TreeModel* model = dialog->GetEncModel();
    const TreeNode* root = model->GetRoot();
    // Top-level order is the camera folder first, then the recorder.
    EXPECT_EQ(ChildTexts(root), (QStringList{QStringLiteral("IPC"), QStringLiteral("nvr")}));
    const TreeNode* ipc = root->Child(0);
    EXPECT_EQ(ipc->GetIcon(), QStringLiteral(":/png/group.png"));
    // Folder nodes carry an empty value, unlike the camera rows under them, whose value is a
    // device code.
    EXPECT_TRUE(ipc->GetBean().m_oValue.toString().isEmpty());
    // The off-line camera is not offered.
    EXPECT_EQ(ChildTexts(ipc), QStringList{QStringLiteral("Cam")});
    CDeviceBean cam;
    ASSERT_EQ(Service()->DevGetElement(m_cam, cam), 0);
    // A camera row's value is its device code, the same code MemberCodes reads back after an
    // import.
    EXPECT_EQ(ipc->Child(0)->GetBean().m_oValue.toString(), QString::fromStdString(cam.m_strDevCode));
    EXPECT_EQ(ipc->Child(0)->GetIcon(), QStringLiteral(":/png/camera_online.png"));

    const TreeNode* nvr = root->Child(1);
    EXPECT_EQ(nvr->GetIcon(), QStringLiteral(":/png/encode_device.png"));
    EXPECT_TRUE(nvr->GetBean().m_oValue.toString().isEmpty());
    ASSERT_EQ(nvr->ChildCount(), 2);
    int offlineIcons = 0;
    for (int row = 0; row < nvr->ChildCount(); ++row) {
        const TreeNode* channel = nvr->Child(row);
        // A channel's value starts with the recorder id and "#"; for recorder id 5 it would begin
        // "5#".
        EXPECT_TRUE(channel->GetBean().m_oValue.toString().startsWith(QStringLiteral("%1#").arg(m_nvr)));
        EXPECT_EQ(channel->GetBean().m_nKind, CTreeItemBean::kKindCamera);
        // Exactly one off-line icon is expected, because only channel 2 was set off line.
        offlineIcons += channel->GetIcon() == QStringLiteral(":/png/camera_offline.png") ? 1 : 0;
    }
    ASSERT_TRUE(channelOffline);
    EXPECT_EQ(offlineIcons, 1);
    // The recorder node starts expanded, so its channels are visible without a click.
    EXPECT_TRUE(dialog->GetEncTree()->isExpanded(IndexOf(model, nvr)));

    // The groups with their members; the default group under its translated name.
    const TreeNode* groups = dialog->GetGroupModel()->GetRoot();
    QStringList names = ChildTexts(groups);
    EXPECT_TRUE(names.contains(QStringLiteral("Default Group")));
    EXPECT_TRUE(names.contains(QStringLiteral("Hall")));
    // Member rows are found by the qulonglong member id; their parent row holds the group id as an
    // int.
    const TreeNode* gate = FindValue(dialog->GetGroupModel(), QVariant(static_cast<qulonglong>(m_gateMember)));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetParent()->GetBean().m_oValue, QVariant(m_hall));
    // A member row has two buttons, rename first and remove second; the later tests press them by
    // these ids.
    ASSERT_EQ(gate->m_oButtons.size(), 2);
    EXPECT_EQ(gate->m_oButtons.at(0).id, GroupImport::kRenameButton);
    EXPECT_EQ(gate->m_oButtons.at(1).id, GroupImport::kRemoveButton);
}

TEST_F(GroupImportTest, ImportSelectedSendsTheLastCheckedFirstAndClearsEveryCheck)
{
    ASSERT_NO_FATAL_FAILURE(MakeDevices());
    auto dialog = MakeDialog();
    // Lobby starts empty, so every code found in it afterwards came from this import.
    dialog->SelectGroup(m_lobby);
    TreeModel* model = dialog->GetEncModel();
    const QList<TreeNode*> channels = Channels(*dialog);
    ASSERT_EQ(channels.size(), 2);
    const QString first = channels.at(0)->GetBean().m_oValue.toString();
    const QString second = channels.at(1)->GetBean().m_oValue.toString();
    // Channel 0 is checked before channel 1; the expected member order below is the reverse.
    Check(model, channels.at(0));
    Check(model, channels.at(1));

    ClickCaption(dialog.get(), QStringLiteral("Import Selected"));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("1:Imported successfully.")});
    // The channel checked last is the first member of Lobby.
    EXPECT_EQ(MemberCodes(m_lobby), (QStringList{second, first}));
    EXPECT_TRUE(Checked(model).isEmpty());
    for (const TreeNode* channel : channels) {
        EXPECT_EQ(IndexOf(model, channel).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    }
    // The group tree shows the new members.
    const TreeNode* lobby = FindValue(dialog->GetGroupModel(), QVariant(m_lobby));
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->ChildCount(), 2);
}

TEST_F(GroupImportTest, WithoutATargetTheChecksStayAndASelectedMemberStandsForItsGroup)
{
    ASSERT_NO_FATAL_FAILURE(MakeDevices());
    auto dialog = MakeDialog();
    TreeModel* model = dialog->GetEncModel();
    // The invalid index leaves no group current, so the import has no target.
    dialog->GetGroupTree()->setCurrentIndex(QModelIndex());
    TreeNode* cam = FindNode(model, QStringLiteral("Cam"));
    Check(model, cam);
    const QList<QVariant> checked = Checked(model);
    ASSERT_FALSE(checked.isEmpty());

    ClickCaption(dialog.get(), QStringLiteral("Import Selected"));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("1:Please select a group.")});
    // The failed attempt leaves the checked values exactly as they were.
    EXPECT_EQ(Checked(model), checked);
    EXPECT_EQ(IndexOf(model, cam).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Hall still has only its recorder channel.
    EXPECT_EQ(MemberCodes(m_hall).size(), 1);

    // The hall's member selected: the camera goes into the hall.
    ClearMessages();
    // The test requires SelectByValue to return 0 after making the Hall member row current.
    ASSERT_EQ(dialog->GetGroupModel()->SelectByValue(QVariant(static_cast<qulonglong>(m_gateMember))), 0);
    ASSERT_NE(dialog->GetGroupTree()->GetCurrentNode(), nullptr);
    ClickCaption(dialog.get(), QStringLiteral("Import Selected"));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("1:Imported successfully.")});
    // The member row stands for its parent group, so Hall grows from one member to two.
    EXPECT_EQ(MemberCodes(m_hall).size(), 2);
    EXPECT_TRUE(Checked(model).isEmpty());
}

TEST_F(GroupImportTest, ADeviceWhoseCamerasTheFilterHidesSendsNothingWhileImportAllSendsThem)
{
    ASSERT_NO_FATAL_FAILURE(MakeDevices());
    auto dialog = MakeDialog();
    dialog->SelectGroup(m_lobby);
    TreeModel* model = dialog->GetEncModel();
    // The filter box is found by its object name; a null result stops the test before the emit.
    SearchEdit* filter = dialog->findChild<SearchEdit*>(QStringLiteral("oEncFilter"));
    ASSERT_NE(filter, nullptr);
    // Emitting input_changed runs the filter as if the text had been typed.
    Q_EMIT filter->input_changed(QStringLiteral("nvr"));
    TreeNode* nvr = FindNode(model, QStringLiteral("nvr"));
    ASSERT_NE(nvr, nullptr);
    const QModelIndex nvrIndex = IndexOf(model, nvr);
    // The recorder row matches "nvr" and stays visible, while its first channel does not match and
    // is hidden.
    EXPECT_FALSE(dialog->GetEncTree()->isRowHidden(nvrIndex.row(), nvrIndex.parent()));
    EXPECT_TRUE(dialog->GetEncTree()->isRowHidden(0, nvrIndex));
    // Checking the parent row is the only check made; its channels remain hidden.
    Check(model, nvr);

    ClickCaption(dialog.get(), QStringLiteral("Import Selected"));
    // No message is shown at all, neither success nor failure.
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
    EXPECT_TRUE(MemberCodes(m_lobby).isEmpty());
    // The checks are cleared even though nothing was sent.
    EXPECT_TRUE(Checked(model).isEmpty());

    // Import All ignores the filter and the checks: the camera and both hidden channels.
    ClickCaption(dialog.get(), QStringLiteral("Import All"));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("1:Imported successfully.")});
    // Three members: Cam plus the two hidden channels. The off-line camera "Off" is not offered,
    // so it is not imported.
    EXPECT_EQ(MemberCodes(m_lobby).size(), 3);
}

TEST_F(GroupImportTest, RenamingOrRemovingAMemberKeepsTheOpenGroupsAndTheCurrentRow)
{
    ASSERT_NO_FATAL_FAILURE(MakeDevices());
    // With Cam imported, Hall holds two members: the recorder channel and Cam.
    ASSERT_EQ(ImportDevice(m_hall, m_cam), 0);
    auto dialog = MakeDialog();
    TreeModel* groups = dialog->GetGroupModel();
    TreeViewEx* tree = dialog->GetGroupTree();
    // Everything is collapsed first and only Hall is expanded, so the expansion checks below test
    // what the dialog keeps.
    tree->collapseAll();
    ASSERT_EQ(groups->ExpandByValue(QVariant(m_hall)), 0);
    const QVariant gateValue(static_cast<qulonglong>(m_gateMember));
    ASSERT_EQ(groups->SelectByValue(gateValue), 0);

    // Quotes, a semicolon and dashes check that the name is stored and shown character for
    // character.
    const QString unsafe = QStringLiteral("a'b\"; --");
    // The answer is registered before the press, because the press opens the name dialog modally.
    AnswerNextModal(TypeName(unsafe));
    TreeNode* gate = FindValue(groups, gateValue);
    ASSERT_NO_FATAL_FAILURE(PressRowButton(tree, IndexOf(groups, gate), gate, GroupImport::kRenameButton, nullptr));
    // The node is looked up again by value, so the checks read whatever row the tree holds after
    // the rename.
    gate = FindValue(groups, gateValue);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetBean().m_strText, unsafe);
    // The renamed member stays the current row.
    EXPECT_EQ(groups->GetCurrentValue(), gateValue);
    EXPECT_TRUE(tree->isExpanded(IndexOf(groups, FindValue(groups, QVariant(m_hall)))));
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();

    // Removing the other member: the hall stays open.
    TreeNode* other = nullptr;
    const TreeNode* hall = FindValue(groups, QVariant(m_hall));
    // Picks the Hall child that is not the recorder channel, which is the Cam member added above.
    for (int row = 0; row < hall->ChildCount(); ++row) {
        if (hall->Child(row)->GetBean().m_oValue != gateValue) {
            other = hall->Child(row);
        }
    }
    ASSERT_NE(other, nullptr);
    const QVariant otherValue = other->GetBean().m_oValue;
    AnswerNextModal(Answer(true));
    // The confirmation is answered yes before the remove button is pressed.
    ASSERT_NO_FATAL_FAILURE(PressRowButton(tree, IndexOf(groups, other), other, GroupImport::kRemoveButton, nullptr));
    EXPECT_EQ(FindValue(groups, otherValue), nullptr);
    // Only the recorder channel remains in Hall.
    EXPECT_EQ(MemberCodes(m_hall).size(), 1);
    // The press made the removed row current: no row is current now.
    EXPECT_EQ(groups->GetCurrentValue(), QVariant(-1));
    EXPECT_TRUE(tree->isExpanded(IndexOf(groups, FindValue(groups, QVariant(m_hall)))));
}

TEST_F(GroupImportTest, NewGroupsFollowTheDefaultNameRule)
{
    ASSERT_NO_FATAL_FAILURE(MakeDevices());
    auto dialog = MakeDialog();
    QPushButton* add = dialog->findChild<QPushButton*>(QStringLiteral("AddBtn"));
    ASSERT_NE(add, nullptr);
    // The name differs from "Default Group" only in case. The add is refused with the error text
    // for that code, and no node is added.
    AnswerNextModal(TypeName(QStringLiteral("DEFAULT group")));
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + ErrText(2033)});
    EXPECT_EQ(FindNode(dialog->GetGroupModel(), QStringLiteral("DEFAULT group")), nullptr);

    ClearMessages();
    // The current value is read before the add, to show that adding a group does not move the
    // selection.
    const QVariant before = dialog->GetGroupModel()->GetCurrentValue();
    AnswerNextModal(TypeName(QStringLiteral("Store")));
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
    // The new group appears in the tree at once, without a message.
    EXPECT_NE(FindNode(dialog->GetGroupModel(), QStringLiteral("Store")), nullptr);
    EXPECT_EQ(dialog->GetGroupModel()->GetCurrentValue(), before);
}

TEST_F(GroupImportTest, WithoutGroupRightsImportAddAndRemovalAreRefusedWhileARenameWorks)
{
    ASSERT_NO_FATAL_FAILURE(MakeDevices());
    // The operator is given only right 100, which is too little for importing, adding groups or
    // removing members.
    ASSERT_EQ(AddOperator("viewer", "Viewer-pass1", {100}), 0);
    ASSERT_EQ(LoginAs("viewer", "Viewer-pass1"), 0);
    auto dialog = MakeDialog();
    dialog->SelectGroup(m_lobby);
    ClickCaption(dialog.get(), QStringLiteral("Import All"));
    // Import All is refused with a failure message, and Lobby stays empty.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("1:Import failed.")});
    EXPECT_TRUE(MemberCodes(m_lobby).isEmpty());

    ClearMessages();
    AnswerNextModal(TypeName(QStringLiteral("Store")));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("AddBtn")), Qt::LeftButton);
    // Adding a group is refused with the error text for code 2026.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + ErrText(2026)});

    ClearMessages();
    TreeModel* groups = dialog->GetGroupModel();
    const QVariant gateValue(static_cast<qulonglong>(m_gateMember));
    ASSERT_EQ(groups->SelectByValue(gateValue), 0);
    TreeNode* gate = FindValue(groups, gateValue);
    AnswerNextModal(Answer(true));
    ASSERT_NO_FATAL_FAILURE(
        PressRowButton(dialog->GetGroupTree(), IndexOf(groups, gate), gate, GroupImport::kRemoveButton, nullptr));
    // Removing a member is refused with the same text as adding, and Hall keeps its member.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + ErrText(2026)});
    EXPECT_EQ(MemberCodes(m_hall).size(), 1);

    ClearMessages();
    // The node is looked up again, because the refused removal may have rebuilt the tree.
    gate = FindValue(groups, gateValue);
    AnswerNextModal(TypeName(QStringLiteral("Gate west")));
    ASSERT_NO_FATAL_FAILURE(
        PressRowButton(dialog->GetGroupTree(), IndexOf(groups, gate), gate, GroupImport::kRenameButton, nullptr));
    // Renaming a member works under the same limited rights, with no message.
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
    EXPECT_EQ(FindValue(groups, gateValue)->GetBean().m_strText, QStringLiteral("Gate west"));
}

TEST_F(GroupImportTest, TheDialogWithTheShippedLook)
{
    ASSERT_NO_FATAL_FAILURE(MakeDevices());
    // The shipped look is set before the dialog is built, so the dialog is styled with it from the
    // start.
    UseShippedLook();
    GroupImport dialog;
    // Hall is selected before show, so the first paint already has a target group.
    dialog.SelectGroup(m_hall);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.GetGroupModel()->ExpandByValue(QVariant(m_hall));
    // A member row selected shows its rename and remove buttons.
    dialog.GetGroupModel()->SelectByValue(QVariant(static_cast<qulonglong>(m_gateMember)));
    Check(dialog.GetEncModel(), FindNode(dialog.GetEncModel(), QStringLiteral("Cam")));
    // A picture that is not all one colour shows that the styled dialog painted its content.
    EXPECT_FALSE(OneColour(GrabShipped(&dialog, QStringLiteral("device-group-import"))));
}
