// The network keyboard page, its panels and models, selection and edit dialogs, offscreen on the real
// service (whose keyboard calls all answer 1) and the device stand-in.

#include "keyboard_test_env.h"

#include "api/api_service.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/keyboard/camera_info_model_ex.h"
#include "gui/keyboard/dc_info_model_ex.h"
#include "gui/keyboard/keyboard_cam_modify_dlg.h"
#include "gui/keyboard/keyboard_camera_cfg.h"
#include "gui/keyboard/keyboard_dc_cfg.h"
#include "gui/keyboard/keyboard_dc_mod_dlg.h"
#include "gui/keyboard/keyboard_dcchannel_dlg.h"
#include "gui/keyboard/keyboard_device_dlg.h"
#include "gui/keyboard/keyboard_widget.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"
#include "support/vym_picture.h"

#include <QComboBox>
#include <QDialog>
#include <QScrollBar>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

namespace {

// The expected entry for a service result of 1: kind 0 with the text TxtErrCode gives for code 1,
// in the "kind:text" form that Texts produces.
QString Failed()
{
    return QStringLiteral("0:") + TxtErrCode::GetInstance()->GetText(1);
}

// Only top-level rows, in current row order, so after a sort this returns the sorted order.
QStringList Column(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts << model.data(model.index(row, column)).toString();
    }
    return texts;
}

// Item texts of the box, in index order.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items << box->itemText(i);
    }
    return items;
}

// The top-level rows of a tree model with their child texts.
const TreeNode* TopNode(TreeModel* model, const QVariant& value)
{
    // Only top-level rows are searched. It returns the first node whose bean value equals value,
    // or nullptr; children are never visited.
    for (int row = 0; row < model->rowCount(); ++row) {
        const TreeNode* node = model->GetNode(model->index(row, 0));
        if (node != nullptr && node->GetBean().m_oValue == value) {
            return node;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(KeyboardTest, PageBuildsCameraPanelFirstEachPostingTheServiceFailureOnce)
{
    KeyboardWidget page;
    auto* layout = qobject_cast<QVBoxLayout*>(page.layout());
    ASSERT_NE(layout, nullptr);
    // Layout order matters: the camera panel is item 0 and the channel panel is item 1.
    EXPECT_EQ(layout->itemAt(0)->widget(), page.GetCameraPanel());
    EXPECT_EQ(layout->itemAt(1)->widget(), page.GetChannelPanel());
    // Building the page loads both panels. Each load is refused, which gives one failure per panel
    // and leaves both panels empty.
    EXPECT_EQ(Texts(), (QStringList{Failed(), Failed()}));
    EXPECT_TRUE(page.GetCameraPanel()->GetCameras().isEmpty());
    EXPECT_TRUE(page.GetChannelPanel()->GetChannels().isEmpty());
    EXPECT_EQ(page.GetCameraPanel()->GetModel()->rowCount(), 0);
    EXPECT_EQ(page.GetChannelPanel()->GetModel()->rowCount(), 0);

    // Without checks Edit and Delete give their hints.
    ClearMessages();
    // With nothing checked, Edit hints at kind 1 and Delete at kind 0. There is one message per
    // click, in click order.
    page.GetCameraPanel()->on_oModifyCameraInfo_clicked();
    page.GetCameraPanel()->on_oDelCameraInfo_clicked();
    page.GetChannelPanel()->on_oModifyChannelInfo_clicked();
    page.GetChannelPanel()->on_oDelChannelInfo_clicked();
    const QString edit = QStringLiteral("1:Please select an item.");
    const QString remove = QStringLiteral("0:Please select one or more items.");
    EXPECT_EQ(Texts(), (QStringList{edit, remove, edit, remove}));
}

TEST_F(KeyboardTest, UpdatesReloadOnlyThePanelOfTheirSide)
{
    KeyboardWidget page;
    QSignalSpy cameraReloads(page.GetCameraPanel(), &KeyboardCameraCfg::sendRefresh);
    QSignalSpy channelReloads(page.GetChannelPanel(), &KeyboardDCCfg::sendRefresh);
    ClearMessages();
    const struct {
        long long side;
        int camera;
        int channel;
    } cases[] = {{0, 1, 0}, {80, 1, 1}, {5, 1, 1}};
    for (const auto& c : cases) {
        std::thread notifier([&page, &c] {
            // Only the fourth argument, the side, changes between cases.
            const CEventBean event(7, -1, 0, c.side, 0);
            page.GetCameraPanel()->Update(event);
            page.GetChannelPanel()->Update(event);
        });
        notifier.join();
        // Both panels' relays deliver in order; a later event proves the earlier ones delivered.
        std::thread marker([&page] { page.GetChannelPanel()->Update(CEventBean(7, -1, 0, -1, 0)); });
        marker.join();
        // Update runs on a worker thread, so a reload appears only once the panel delivers it.
        // WaitUntil polls for the expected counts.
        ASSERT_TRUE(WaitUntil([&] { return cameraReloads.count() == c.camera && channelReloads.count() == c.channel; }))
            << c.side;
        // Events still queued are processed so that any extra reload would show in the counts
        // below.
        QCoreApplication::processEvents();
        EXPECT_EQ(cameraReloads.count(), c.camera) << c.side;
        EXPECT_EQ(channelReloads.count(), c.channel) << c.side;
    }
    // Each reload asked the service again, which refused: one failure each.
    ASSERT_TRUE(WaitUntil([] { return Texts().size() == 2; }));
    EXPECT_EQ(Texts(), (QStringList{Failed(), Failed()}));
}

TEST_F(KeyboardTest, CameraModelShowsServiceNamesSortsNumbersAsTextAndKeepsChecksByNumber)
{
    std::vector<unsigned long long> cameras;
    int group = -1;
    AddCameras("Hall", {"Gate", "Yard", "Door"}, &cameras, &group);
    TableViewEx view;
    // Rows are {number, camera id, stream}. The third id matches no imported camera, so its name
    // column is empty.
    QList<CNetKBCameraInfo> rows{{2, cameras[0], 1}, {10, cameras[1], 255}, {1, 0xFFFF000000FFULL, 0}};
    CameraInfoModelEx model(&view, &rows);
    view.setModel(&model);
    // The names as the service has them now (an import may number them: "001_Gate").
    const QStringList names = Column(model, 2);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names.at(0), CameraInfoModelEx::CameraName(cameras[0]));
    EXPECT_TRUE(names.at(0).endsWith(QStringLiteral("Gate"))) << names.at(0).toStdString();
    EXPECT_TRUE(names.at(1).endsWith(QStringLiteral("Yard"))) << names.at(1).toStdString();
    EXPECT_TRUE(names.at(2).isEmpty());
    // Stream 0 shows as Main Stream, 1 as Sub Stream and 2 as Third Stream (seen below). A value
    // outside these, such as 255, shows an empty text.
    EXPECT_EQ(Column(model, 3), (QStringList{"Sub Stream", "", "Main Stream"}));
    // Column 1 is drawn with the foreground colour 0x2D2D2D.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(0x2D, 0x2D, 0x2D));

    // A check twice is one check; one uncheck clears it.
    const QModelIndex first = model.index(0, 0);
    ASSERT_TRUE(model.setData(first, Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(model.setData(first, Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(model.setData(first, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(model.Checked().IsEmpty());
    // The check of number 2 follows it through a sort by number, as text: "1", "10", "2".
    ASSERT_TRUE(model.setData(first, Qt::Checked, Qt::CheckStateRole));
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(Column(model, 1), (QStringList{"1", "10", "2"}));
    // The sort reorders the caller's list in place, so number 2 is now its third entry.
    EXPECT_EQ(rows.at(2).m_nNumber, 2);
    // The check set on row 0 moved with number 2 to row 2, because checks are kept by number and
    // not by row.
    EXPECT_EQ(model.data(model.index(2, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // A reload without number 2 drops its check.
    rows = {{1, cameras[2], 2}};
    model.RefreshList();
    EXPECT_TRUE(model.Checked().IsEmpty());
    ASSERT_EQ(Column(model, 2).size(), 1);
    EXPECT_TRUE(Column(model, 2).first().endsWith(QStringLiteral("Door")));
    // The reload's single row, with stream 2, shows Third Stream.
    EXPECT_EQ(Column(model, 3), (QStringList{"Third Stream"}));
}

TEST_F(KeyboardTest, ChannelModelShowsDecoderNameAndIndex)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int decoder = AddDecoder("Dec");
    ASSERT_GE(decoder, 0);
    TableViewEx view;
    // Channel ids put the decoder id in the high 32 bits and channel 3 in the low bits. The second
    // row names decoder 99, which was never added, so only "-3" is shown.
    QList<CNetKBChannelInfo> rows{{3, (static_cast<unsigned long long>(decoder) << 32) | 3ULL},
                                  {20, (99ULL << 32) | 3ULL}};
    DCInfoModelEx model(&view, &rows);
    view.setModel(&model);
    EXPECT_EQ(Column(model, 2), (QStringList{"Dec-3", "-3"}));
    EXPECT_EQ(model.columnCount(), 3);
    // Both column 3 and row 2 are past the model's bounds and return an invalid QVariant.
    EXPECT_FALSE(model.data(model.index(0, 3)).isValid());
    EXPECT_FALSE(model.data(model.index(2, 1)).isValid());
    model.sort(1, Qt::AscendingOrder);
    // Numbers sort as text, so "20" comes before "3".
    EXPECT_EQ(Column(model, 1), (QStringList{"20", "3"}));
}

TEST_F(KeyboardTest, CameraChoiceShowsGroupsFiltersAndClearsChecksOnARefusal)
{
    std::vector<unsigned long long> cameras;
    int group = -1;
    AddCameras("Hall", {"Gate", "Yard", "Door"}, &cameras, &group);
    Keyboard_Device_Dlg dialog;
    TreeModel* model = dialog.GetModel();
    // The top-level row with value 0 is the default group. The group made by AddCameras has its
    // own id as its value.
    const TreeNode* defaultGroup = TopNode(model, QVariant(0));
    ASSERT_NE(defaultGroup, nullptr);
    EXPECT_EQ(defaultGroup->GetBean().m_strText, QStringLiteral("Default Group"));
    const TreeNode* hall = TopNode(model, QVariant(group));
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->ChildCount(), 3);
    // Camera children of the group show the online icon and are of kind 1.
    EXPECT_EQ(hall->Child(0)->GetIcon(), QStringLiteral(":/png/camera_online.png"));
    EXPECT_EQ(hall->Child(0)->GetBean().m_nKind, 1);

    // Nothing checked: a hint, the dialog stays.
    dialog.on_btnOK_clicked();
    // With nothing checked, OK only posts a kind 1 hint and does not call the service.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("1:Please select a camera.")});
    ClearMessages();

    // Filtered, the group checks its visible camera only.
    dialog.on_Filter(QStringLiteral("Gat"));
    const QModelIndex hallIndex = model->FindIndex(hall);
    // While the filter is set, checking the group row checks only its visible child. GetCheckedIds
    // therefore returns just the Gate camera's id.
    ASSERT_TRUE(model->setData(hallIndex, Qt::Checked, Qt::CheckStateRole));
    QList<unsigned long long> ids;
    model->GetCheckedIds(&ids, true);
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(ids.first(), cameras[0]);
    // The service refuses (1): its text, the dialog stays, every check is gone.
    dialog.on_btnOK_clicked();
    EXPECT_EQ(Texts(), QStringList{Failed()});
    // A result of 0 means the dialog was not accepted.
    EXPECT_EQ(dialog.result(), 0);
    QList<QVariant> values;
    model->GetCheckedValues(&values);
    EXPECT_TRUE(values.isEmpty());

    // Only a group row without cameras: an empty list goes, refused alike.
    ClearMessages();
    dialog.on_Filter(QString());
    // The default group has no cameras. Checking it still passes the selection check, and the
    // empty list reaches the service.
    ASSERT_TRUE(model->setData(model->FindIndex(defaultGroup), Qt::Checked, Qt::CheckStateRole));
    dialog.on_btnOK_clicked();
    EXPECT_EQ(Texts(), QStringList{Failed()});
}

TEST_F(KeyboardTest, ChannelChoiceListsDecodersWithoutChannels)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int decoder = AddDecoder("Dec");
    ASSERT_GE(decoder, 0);
    Keyboard_DCChannel_Dlg dialog;
    TreeModel* model = dialog.GetModel();
    // The one decoder is the only top-level row, with no channel children.
    ASSERT_EQ(model->rowCount(), 1);
    const TreeNode* node = TopNode(model, QVariant(decoder));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetBean().m_strText, QStringLiteral("Dec"));
    EXPECT_EQ(node->GetIcon(), QStringLiteral(":/png/decoder.png"));
    EXPECT_EQ(node->ChildCount(), 0);

    dialog.on_btnOK_clicked();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("1:Please select a decoder channel.")});
    ClearMessages();
    // Checking a decoder row with no channels gets past the hint. The service refuses, and the
    // checks are cleared as in the camera choice.
    ASSERT_TRUE(model->setData(model->FindIndex(node), Qt::Checked, Qt::CheckStateRole));
    dialog.on_btnOK_clicked();
    EXPECT_EQ(Texts(), QStringList{Failed()});
    QList<QVariant> values;
    model->GetCheckedValues(&values);
    EXPECT_TRUE(values.isEmpty());
}

TEST_F(KeyboardTest, ChannelEditChecksNumbersAndClampsAtOk)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int decoder = AddDecoder("Dec");
    ASSERT_GE(decoder, 0);
    const unsigned long long channel = (static_cast<unsigned long long>(decoder) << 32) | 3ULL;
    const struct {
        const char* typed;
        const char* hint;
        int sent;
    } cases[] = {
        {"", "1:Please input a keyboard number.", -1},
        {"9", "1:The keyboard number already exists. Please try again.", -1},
        {"5", "", 5},
        {"6", "", 6},
        {"0", "", 1},
        {"300", "", 254},
    };
    // Numbers in use are 5 and 9, and the edited channel itself holds 5. So retyping 5 is accepted
    // while 9 collides. At OK, 0 is raised to 1 and 300 is lowered to 254.
    for (const auto& c : cases) {
        ClearMessages();
        // A fresh dialog for each case, so result() and the captured signals start clean.
        KeyboardDCModDlg dialog;
        std::vector<CNetKBChannelInfo> sent;
        QObject::connect(&dialog, &KeyboardDCModDlg::sendCurrentChInfo,
                         [&sent](CNetKBChannelInfo info) { sent.push_back(info); });
        dialog.SetChannelInfo(CNetKBChannelInfo(5, channel), QList<int>{5, 9});
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("editPublic"));
        ASSERT_NE(name, nullptr);
        // The name field shows the decoder name and channel number joined by a dash.
        EXPECT_EQ(name->text(), QStringLiteral("Dec-3"));
        auto* number = dialog.findChild<QLineEdit*>(QStringLiteral("keyboardCode"));
        ASSERT_NE(number, nullptr);
        number->setText(QString::fromLatin1(c.typed));
        dialog.on_btnOK_clicked();
        // A negative sent value marks an entry that is rejected with a hint, no signal and result
        // 0.
        if (c.sent < 0) {
            EXPECT_EQ(Texts(), QStringList{QString::fromLatin1(c.hint)}) << c.typed;
            EXPECT_TRUE(sent.empty()) << c.typed;
            EXPECT_EQ(dialog.result(), 0) << c.typed;
            continue;
        }
        EXPECT_TRUE(Texts().isEmpty()) << c.typed;
        ASSERT_EQ(sent.size(), 1U) << c.typed;
        const CNetKBChannelInfo info = sent.front();
        EXPECT_EQ(info.m_nNumber, c.sent) << c.typed;
        EXPECT_EQ(info.m_ullChannelId, channel);
        EXPECT_EQ(dialog.result(), 1) << c.typed;
    }
}

TEST_F(KeyboardTest, CameraEditOffersTheCameraStreamsAndChecksNumbers)
{
    std::vector<unsigned long long> cameras;
    int group = -1;
    AddCameras("Hall", {"Gate", "Yard", "Door"}, &cameras, &group);
    const int decoder = AddDecoder("Dec");
    ASSERT_GE(decoder, 0);
    const QString main = QStringLiteral("Main Stream");
    const QString sub = QStringLiteral("Sub Stream");
    const QString third = QStringLiteral("Third Stream");
    const struct {
        unsigned long long camera;
        int stream;
        QStringList items;
        QString name;
        int current;
    } cases[] = {
        {cameras[0], 1, {main}, "Gate", 0},
        {cameras[1], 2, {main, sub}, "Yard", 0},
        {cameras[2], 2, {main, sub, third}, "Door", 2},
        {static_cast<unsigned long long>(decoder), 1, {main}, "", 0},
    };
    // A requested stream beyond what the camera offers falls back to index 0. Cameras 0 and 1 list
    // one and two streams and come back at 0, while camera 2 lists three and keeps 2. The decoder
    // id matches no camera, which gives Main Stream only and an empty name.
    for (const auto& c : cases) {
        KeyboardCamModifyDlg dialog;
        std::vector<CNetKBCameraInfo> sent;
        QObject::connect(&dialog, &KeyboardCamModifyDlg::sendCurrentCamInfo,
                         [&sent](CNetKBCameraInfo info) { sent.push_back(info); });
        // Number 7 is both the edited camera's own number and one in use, so keeping it is
        // accepted.
        dialog.SetCameraInfo(CNetKBCameraInfo(7, c.camera, c.stream), QList<int>{7, 12});
        auto* box = dialog.findChild<QComboBox*>(QStringLiteral("combPublic"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Items(box), c.items) << c.name.toStdString();
        EXPECT_EQ(box->currentIndex(), c.current) << c.name.toStdString();
        const QString shown = dialog.findChild<QLineEdit*>(QStringLiteral("editPublic"))->text();
        EXPECT_TRUE(shown.endsWith(c.name)) << shown.toStdString();
        EXPECT_EQ(shown.isEmpty(), c.name.isEmpty());
        dialog.on_btnOK_clicked();
        ASSERT_EQ(sent.size(), 1U);
        const CNetKBCameraInfo info = sent.front();
        EXPECT_EQ(info.m_nNumber, 7);
        // The sent stream is the combo box's current index, not the stream that was passed in.
        EXPECT_EQ(info.m_nStream, c.current);
        EXPECT_EQ(info.m_ullCameraId, c.camera);
    }
    ClearMessages();
    KeyboardCamModifyDlg dialog;
    dialog.SetCameraInfo(CNetKBCameraInfo(7, cameras[0], 0), QList<int>{7, 12});
    auto* number = dialog.findChild<QLineEdit*>(QStringLiteral("keyboardCode"));
    number->setText(QString());
    dialog.on_btnOK_clicked();
    number->setText(QStringLiteral("12"));
    dialog.on_btnOK_clicked();
    // An empty number and the in-use 12 are rejected in turn, each with a kind 1 hint, and the
    // dialog is not accepted.
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("1:Please enter a keyboard number."),
                                    QStringLiteral("1:The keyboard number already exists. Please try again.")}));
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(KeyboardTest, PageIsDrawnWithTheShippedLook)
{
    UseShippedLook();
    KeyboardWidget page;
    page.resize(800, 560);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QImage picture = GrabShipped(&page, QStringLiteral("keyboard_page"));
    // A picture of a single colour would mean nothing was drawn.
    EXPECT_FALSE(OneColour(picture));
}

TEST_F(KeyboardTest, DialogsAreDrawnWithTheShippedLook)
{
    std::vector<unsigned long long> cameras;
    int group = -1;
    AddCameras("Hall", {"Gate", "Yard", "Door"}, &cameras, &group);
    const int decoder = AddDecoder("Dec");
    ASSERT_GE(decoder, 0);
    UseShippedLook();
    Keyboard_Device_Dlg cameraChoice;
    cameraChoice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cameraChoice));
    EXPECT_FALSE(OneColour(GrabShipped(&cameraChoice, QStringLiteral("keyboard_device_dlg"))));
    Keyboard_DCChannel_Dlg channelChoice;
    channelChoice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&channelChoice));
    EXPECT_FALSE(OneColour(GrabShipped(&channelChoice, QStringLiteral("keyboard_dcchannel_dlg"))));
    KeyboardCamModifyDlg cameraEdit;
    // The camera edit opens on camera 2 with stream 1. The channel edit below uses the decoder
    // with channel 0 in its low bits.
    cameraEdit.SetCameraInfo(CNetKBCameraInfo(12, cameras[2], 1), QList<int>{12});
    cameraEdit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cameraEdit));
    EXPECT_FALSE(OneColour(GrabShipped(&cameraEdit, QStringLiteral("keyboard_cam_modify_dlg"))));
    KeyboardDCModDlg channelEdit;
    channelEdit.SetChannelInfo(CNetKBChannelInfo(3, static_cast<unsigned long long>(decoder) << 32), QList<int>{3});
    channelEdit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&channelEdit));
    EXPECT_FALSE(OneColour(GrabShipped(&channelEdit, QStringLiteral("keyboard_dc_mod_dlg"))));
}

TEST_F(KeyboardTest, TheChoicesShowLongNamesWholeWithAScrollBar)
{
    // Wide enough to exceed the dialog's width, as does the decoder name below.
    const std::string longName = "Loading bay camera beside the north gate of the second warehouse";
    std::vector<unsigned long long> cameras;
    int group = -1;
    AddCameras("Hall", {longName, "Yard", "Door"}, &cameras, &group);
    ASSERT_GE(AddDecoder("Decoder of the control room wall behind the duty desk"), 0);
    UseShippedLook();
    Keyboard_Device_Dlg cameraChoice;
    Keyboard_DCChannel_Dlg channelChoice;
    for (QDialog* dialog : std::initializer_list<QDialog*>{&cameraChoice, &channelChoice}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* tree = dialog->findChild<TreeViewEx*>();
        ASSERT_NE(tree, nullptr);
        // A name is wider than the dialog: every row keeps its whole text and the tree scrolls.
        int widest = 0;
        // A std::function so that the lambda can call itself and reach every row, not only the top
        // level.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
                const QModelIndex index = tree->model()->index(row, 0, parent);
                const int needed = tree->sizeHintForIndex(index).width();
                widest = std::max(widest, needed);
                // Each row's rectangle is at least as wide as its size hint, so its text is not
                // cut.
                EXPECT_GE(tree->visualRect(index).width(), needed) << index.data().toString().toStdString();
                walk(index);
            }
        };
        walk(QModelIndex());
        // The widest row exceeds the viewport, so the horizontal scroll bar must have a range
        // above 0.
        EXPECT_GT(widest, tree->viewport()->width());
        EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
    }
    EXPECT_FALSE(OneColour(GrabShipped(&cameraChoice, QStringLiteral("keyboard_device_dlg_long_names"))));
}
