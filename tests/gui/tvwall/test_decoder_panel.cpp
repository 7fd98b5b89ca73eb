// The decoder side panel and the output format dialog on the real service: a decoder answering as
// kind 101 and one never online; the service lists decoders but has no channel calls (4).

#include "decoder_test_env.h"

#include "api/api_service.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/tvwall/decoder_chn_config.h"
#include "gui/tvwall/decoder_panel.h"
#include "records/api_data_event.h"
#include "support/vym_picture.h"

#include <QComboBox>
#include <QDrag>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Clicks the first push button whose text equals the caption exactly; if none does, the failure is
// recorded but the test goes on.
void ClickButton(QWidget* dialog, const QString& caption)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == caption) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

// Collects the combo box's item texts in their order, empty texts included.
QStringList Entries(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) {
        entries << box->itemText(i);
    }
    return entries;
}

// Posts the event from a thread of its own, as the service does.
void NotifyFromAnotherThread(DecoderPanel& panel, int type)
{
    // The thread is joined before returning, so the panel reference it captured stays valid while
    // the thread runs.
    std::thread notifier([&panel, type] { panel.Update(CEventBean(type, -1, 0, 0, 0)); });
    notifier.join();
}

}  // namespace

// An empty subclass that gives the panel tests their own suite name.
class DecoderPanelTest : public DecoderTest
{};

TEST_F(DecoderPanelTest, DecodersAreListedWithoutChannelsByTheirState)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int online = AddDecoder("Wall A", kOnlineAddress);
    const int offline = AddDecoder("Wall B", kOfflineAddress);
    ASSERT_GE(online, 0);
    ASSERT_GE(offline, 0);
    // The test waits until the online decoder reports state 0, so its row can show the online
    // icon.
    ASSERT_TRUE(WaitUntil([online] { return StateOf(online) == 0; }));

    DecoderPanel panel;
    TreeModel* model = panel.GetModel();
    // One row per decoder, in the order they were added.
    ASSERT_EQ(model->rowCount(), 2);
    const struct {
        int row;
        int id;
        const char* text;
        const char* icon;
    } rows[] = {{0, online, "Wall A", ":/png/decoder.png"}, {1, offline, "Wall B", ":/png/decoder_offline.png"}};
    for (const auto& r : rows) {
        const TreeNode* node = model->GetNode(model->index(r.row, 0));
        ASSERT_NE(node, nullptr);
        // Each node's value holds the decoder's device id.
        EXPECT_EQ(node->GetBean().m_oValue, QVariant(r.id));
        EXPECT_EQ(node->GetBean().m_strText, QString::fromLatin1(r.text));
        EXPECT_EQ(node->GetIcon(), QString::fromLatin1(r.icon));
        // The service has no channel count: no decoder shows channels.
        EXPECT_EQ(node->ChildCount(), 0);
    }
}

TEST_F(DecoderPanelTest, NoDecoderGivesAnEmptyTree)
{
    // Devices of other kinds (a recorder and its camera) are no decoders.
    ASSERT_EQ(LoginAdmin(), 0);
    // Outputs of AddRecorderChannel that are not read again here.
    unsigned long long camera = 0;
    int group = 0;
    AddRecorderChannel("127.0.30.1", "Gate", camera, group);
    DecoderPanel panel;
    EXPECT_EQ(panel.GetModel()->rowCount(), 0);
    // A search over the empty tree finds nothing and says nothing.
    panel.on_Filter(QStringLiteral("Gate"));
    EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(DecoderPanelTest, DeviceStateAndListEventsRebuildOthersDoNot)
{
    ASSERT_EQ(LoginAdmin(), 0);
    DecoderPanel panel;
    ASSERT_EQ(panel.GetModel()->rowCount(), 0);
    // Counts model resets; each rebuild of the tree shows up as one reset.
    QSignalSpy resets(panel.GetModel(), &QAbstractItemModel::modelReset);
    // A decoder added meanwhile shows only once an event rebuilds the tree.
    CDeviceBean device = SimDevice("Wall A", kOnlineAddress, 80);
    // Detached from the service's own events, so only the events posted below reach the panel; it
    // is attached again at the end.
    ASSERT_EQ(Service()->DevDetachEvent(&panel), 0);
    ASSERT_EQ(Service()->DevAddElement(device, -1), 0);
    // Event 22 is posted before event 0, but only event 0 is expected to rebuild the tree.
    NotifyFromAnotherThread(panel, 22);
    NotifyFromAnotherThread(panel, 0);
    ASSERT_TRUE(WaitUntil([&] { return resets.count() >= 1; }));
    // Delivered in order: 22 came first and rebuilt nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(panel.GetModel()->rowCount(), 1);
    // Event 17 is another type that triggers a rebuild.
    NotifyFromAnotherThread(panel, 17);
    ASSERT_TRUE(WaitUntil([&] { return resets.count() == 2; }));
    ASSERT_EQ(Service()->DevAttachEvent(&panel), 0);
}

TEST_F(DecoderPanelTest, DeviceRowsStartNoDragAndConfigurationPostsTheServiceAnswer)
{
    ASSERT_EQ(LoginAdmin(), 0);
    ASSERT_GE(AddDecoder("Wall A", kOnlineAddress), 0);
    DecoderPanel panel;
    panel.resize(300, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* view = panel.findChild<TreeViewEx*>();
    ASSERT_NE(view, nullptr);
    // Node drags are turned off on the panel's view.
    EXPECT_FALSE(view->IsNodeDragEnabled());
    int drags = 0;
    // Every drag that starts is counted and answered with IgnoreAction, so no real drag loop runs.
    InterceptDrags([&drags](QDrag*) {
        ++drags;
        return Qt::IgnoreAction;
    });
    const QModelIndex row = panel.GetModel()->index(0, 0);
    const QPoint start = view->visualRect(row).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // A 30-pixel move with the left button held is sent straight to the viewport between the press
    // and the release.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(30, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(30, 5));
    EXPECT_EQ(drags, 0);

    // Without a current row nothing happens; on a row the service's answer (4) is posted.
    view->setCurrentIndex(QModelIndex());
    QSignalSpy binds(&panel, &DecoderPanel::bind_channel);
    panel.OnBind();
    panel.OnUnbind();
    panel.OnConfig();
    EXPECT_EQ(binds.count(), 0);
    EXPECT_TRUE(Texts().isEmpty());
    view->setCurrentIndex(row);
    panel.OnConfig();
    // With a row current, the configuration handler posts one message of kind 0 with the error
    // text for code 4.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + TxtErrCode::GetInstance()->GetText(4)});
}

class DecoderChnConfigTest : public DecoderTest
{};

TEST_F(DecoderChnConfigTest, ShowsTheDecoderAndChannelAndOffersTheGivenFormats)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int id = AddDecoder("Wall A", kOnlineAddress);
    ASSERT_GE(id, 0);
    // The decoder id goes in the upper 32 bits and channel number 3 in the lower ones; the second
    // edit shows that 3.
    const VY_ULONGLONG channel = (static_cast<VY_ULONGLONG>(id) << 32) | 3ULL;
    // Each case gives the offered format codes, the current code, the expected entries, the
    // expected shown text and the expected chosen value. Current 13 is selected; current 9 is not
    // offered, so the only entry is shown and 5 is chosen. The unknown codes 21 and -1 each get an
    // entry with empty text.
    const struct {
        QList<int> formats;
        int current;
        QStringList entries;
        QString shown;
        int chosen;
    } cases[] = {
        {{2, 13, 14}, 13, {"720P@24", "1080P@50", "1080P@60"}, "1080P@50", 13},
        {{5}, 9, {"720P@50"}, "720P@50", 5},
        {{21, -1}, -1, {"", ""}, "", -1},
    };
    for (const auto& c : cases) {
        DecoderChnConfig dialog;
        dialog.SetChannelInfo(channel, c.current, c.formats);
        // Two edits share this object name: the first holds the decoder's name and the second the
        // channel number.
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("editPublic"))->text(), QStringLiteral("Wall A"));
        const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>(QStringLiteral("editPublic"));
        ASSERT_EQ(edits.size(), 2);
        EXPECT_EQ(edits.at(1)->text(), QStringLiteral("3"));
        auto* box = dialog.findChild<QComboBox*>(QStringLiteral("combPublic"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Entries(box), c.entries);
        EXPECT_EQ(box->currentText(), c.shown);
        // The handler clicks OK in the dialog once exec shows it, so exec returns 1 and GetFormat
        // gives the chosen code.
        AnswerNextModal([](QWidget* shown) { ClickButton(shown, QStringLiteral("OK")); });
        EXPECT_EQ(dialog.exec(), 1);
        EXPECT_EQ(dialog.GetFormat(), c.chosen);
    }
}

TEST_F(DecoderChnConfigTest, UnknownDecoderEmptyListAndCancelGiveNothing)
{
    // Made before any login, for device id 99: every edit stays empty and no format is offered,
    // even though one was passed.
    DecoderChnConfig unknown;
    unknown.SetChannelInfo((99ULL << 32) | 1ULL, 3, QList<int>{3});
    for (QLineEdit* edit : unknown.findChildren<QLineEdit*>()) {
        EXPECT_TRUE(edit->text().isEmpty());
    }
    EXPECT_EQ(unknown.findChild<QComboBox*>()->count(), 0);
    EXPECT_EQ(unknown.GetFormat(), 0);

    ASSERT_EQ(LoginAdmin(), 0);
    const int id = AddDecoder("Wall A", kOnlineAddress);
    ASSERT_GE(id, 0);
    DecoderChnConfig empty;
    // Channel 0 of a known decoder with no formats: the box is empty and accepting gives format 0.
    empty.SetChannelInfo(static_cast<VY_ULONGLONG>(id) << 32, 0, QList<int>());
    EXPECT_EQ(empty.findChild<QComboBox*>()->count(), 0);
    AnswerNextModal([](QWidget* shown) { ClickButton(shown, QStringLiteral("OK")); });
    EXPECT_EQ(empty.exec(), 1);
    EXPECT_EQ(empty.GetFormat(), 0);

    DecoderChnConfig cancelled;
    cancelled.SetChannelInfo(static_cast<VY_ULONGLONG>(id) << 32, 2, QList<int>{2});
    // Cancel makes exec return 0.
    AnswerNextModal([](QWidget* shown) { ClickButton(shown, QStringLiteral("Cancel")); });
    EXPECT_EQ(cancelled.exec(), 0);
}

TEST_F(DecoderChnConfigTest, DialogsAndPanelAreDrawnWithTheShippedLook)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int id = AddDecoder("Wall A", kOnlineAddress);
    ASSERT_GE(id, 0);
    ASSERT_GE(AddDecoder("Wall B", kOfflineAddress), 0);
    // Set before either widget is built, so both are drawn with the shipped style.
    UseShippedLook();
    DecoderChnConfig config;
    // Current format 13 is among the offered codes, so the box shows a chosen entry.
    config.SetChannelInfo((static_cast<VY_ULONGLONG>(id) << 32) | 1ULL, 13, QList<int>{2, 13, 14});
    config.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&config));
    // The grab happens only after the window is exposed, and the picture must not be a single
    // colour.
    EXPECT_FALSE(OneColour(GrabShipped(&config, QStringLiteral("decoder_chn_config"))));
    DecoderPanel panel;
    panel.resize(260, 320);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_FALSE(OneColour(GrabShipped(&panel, QStringLiteral("decoder_panel"))));
}
