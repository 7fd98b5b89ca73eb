// The alarm and message pop-up: its pages, the alarm-sound button, the linked-view box and the
// message history; offscreen on the real service.
#include "api/api_service.h"
#include "gui/alarm/frame_pop.h"
#include "gui/alarm/msg_model.h"
#include "gui/alarm/pop_alarm_list.h"
#include "gui/alarm/pop_info_list.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/alarm/alarm_record_model_ex.h"
#include "records/api_data_alarm.h"
#include "records/api_data_config.h"
#include "support/vym_gui_env.h"
#include "support/vym_picture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Each test gets a fresh GuiTest setup and has m_frame registered with RegisterPopInfo before its
// body runs; m_frame lives as long as the fixture.
class FramePopTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterPopInfo(&m_frame);
    }

    QWidget m_frame;
};

QPushButton* SoundButton(const FramePop& pop)
{
    // findChild by object name returns null when no child has that name, and the callers
    // dereference the result directly.
    return pop.findChild<QPushButton*>(QStringLiteral("btnAlarmSound"));
}

QCheckBox* LinkBox(const FramePop& pop)
{
    return pop.findChild<QCheckBox*>(QStringLiteral("checkLinkView"));
}

bool ShowsSoundOn(const FramePop& pop)
{
    // The button shows the sound as on only when its style sheet names the on picture;
    // IsAlarmSoundOn is the state, and this is what is drawn.
    return SoundButton(pop)->styleSheet().contains(QStringLiteral(":/png/alarm_sound_on.png"));
}

QStringList Column(const QAbstractItemModel& model, int column)
{
    // Collects the display text of one column, rows top to bottom, so a whole order can be
    // compared at once.
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts << model.index(row, column).data().toString();
    }
    return texts;
}

}  // namespace

TEST_F(FramePopTest, TheStripButtonsToggleThePages)
{
    FramePop pop;
    QSignalSpy records(&pop, &FramePop::showAlarmRecordSig);
    // Trace: the Latest Alarm button shows page 0 and, pressed again, hides it; Info switches the
    // page while shown; the toast's History keeps page 1 when it is already there and opens it
    // when hidden; the close button hides.
    const struct {
        const char* what;
        std::function<void()> act;
        int page;  // -1 hidden
        bool showing;
    } steps[] = {
        {"Latest Alarm", [&] { pop.showAlarmWin_slot(); }, 0, true},
        {"Latest Alarm again", [&] { pop.showAlarmWin_slot(); }, -1, false},
        {"Latest Alarm", [&] { pop.showAlarmWin_slot(); }, 0, true},
        {"then Info", [&] { pop.showInfoWin_slot(); }, 1, true},
        {"then the toast's History", [&] { Q_EMIT PopInfo::GetInstance()->show_history(); }, 1, true},
        {"Info again", [&] { pop.showInfoWin_slot(); }, -1, false},
        {"History while hidden", [&] { Q_EMIT PopInfo::GetInstance()->show_history(); }, 1, true},
        {"close button",
         [&] { QTest::mouseClick(pop.findChild<QPushButton*>(QStringLiteral("CloseBtn1")), Qt::LeftButton); }, -1,
         false},
        {"Latest Alarm", [&] { pop.showAlarmWin_slot(); }, 0, true},
    };
    for (const auto& step : steps) {
        step.act();
        // step.what names the failing step in the output.
        EXPECT_EQ(pop.isVisible(), step.page >= 0) << step.what;
        EXPECT_EQ(pop.IsShowing(), step.showing) << step.what;
        EXPECT_EQ(pop.GetShownPage(), step.page) << step.what;
    }
    // A double-click in the latest list: the frame hides, keeps its flag and asks for the records.
    Q_EMIT pop.GetAlarmList()->showAlarmRecSig();
    EXPECT_FALSE(pop.isVisible());
    EXPECT_TRUE(pop.IsShowing());
    EXPECT_EQ(records.count(), 1);
}

TEST_F(FramePopTest, TheInfoPageHidesTheSoundButtonAndTheBox)
{
    FramePop pop;
    // Alternating pages shows that switching back brings the sound button and the link box back,
    // as well as hiding them.
    for (const int page : {1, 0, 1, 0}) {
        pop.ShowPage(page);
        EXPECT_EQ(SoundButton(pop)->isVisible(), page == 0) << page;
        EXPECT_EQ(LinkBox(pop)->isVisible(), page == 0) << page;
    }
    // An unknown page returns kErrBadPage and leaves the frame hidden with IsShowing false, even
    // though page 0 was shown just before.
    EXPECT_EQ(pop.ShowPage(5), FramePop::kErrBadPage);
    EXPECT_FALSE(pop.isVisible());
    EXPECT_FALSE(pop.IsShowing());
}

TEST_F(FramePopTest, TheSoundPictureFollowsOnlyTheServicesNotification)
{
    ASSERT_EQ(LoginAdmin(), 0);
    FramePop pop;
    pop.ShowPage(0);
    ASSERT_FALSE(pop.IsAlarmSoundOn());
    ASSERT_FALSE(ShowsSoundOn(pop));

    // A save that fails (a directory where the configuration file was) brings no notification.
    const QString config = AppPath(QStringLiteral("Config.xml"));
    ASSERT_TRUE(QFile::exists(config));
    // The original is renamed aside, not deleted, and a directory takes its path so the write
    // fails; the steps are undone in reverse order below.
    ASSERT_TRUE(QFile::rename(config, config + QStringLiteral(".kept")));
    ASSERT_TRUE(QDir().mkdir(config));
    QTest::mouseClick(SoundButton(pop), Qt::LeftButton);
    // Lets any queued notification arrive before checking that none did.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pop.IsAlarmSoundOn());
    EXPECT_FALSE(ShowsSoundOn(pop));
    ASSERT_TRUE(QDir().rmdir(config));
    ASSERT_TRUE(QFile::rename(config + QStringLiteral(".kept"), config));

    // One click still asks for the sound, and the picture changes once the service tells.
    QSignalSpy changed(&pop, &FramePop::alarmSound_changed);
    QTest::mouseClick(SoundButton(pop), Qt::LeftButton);
    // The click only sends the request; the picture waits for alarmSound_changed.
    EXPECT_FALSE(ShowsSoundOn(pop)) << "not before the notification";
    ASSERT_TRUE(WaitUntil([&] { return changed.count() == 1; }));
    EXPECT_TRUE(pop.IsAlarmSoundOn());
    EXPECT_TRUE(ShowsSoundOn(pop));
    CAlarmParam stored;
    // Read back from the service: m_nOpenAlarm is 1 after the first successful click.
    ASSERT_EQ(Service()->GetSysConfig(200, &stored), 0);
    EXPECT_EQ(stored.m_nOpenAlarm, 1);

    // And the next one switches it off again.
    QTest::mouseClick(SoundButton(pop), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return changed.count() == 2; }));
    EXPECT_FALSE(pop.IsAlarmSoundOn());
    EXPECT_FALSE(ShowsSoundOn(pop));

    // A new frame starts from the stored value.
    stored.m_nOpenAlarm = 1;
    ASSERT_EQ(Service()->SetSysConfig(200, &stored), 0);
    FramePop second;
    EXPECT_TRUE(second.IsAlarmSoundOn());
    EXPECT_TRUE(ShowsSoundOn(second));
}

TEST_F(FramePopTest, TheLiveViewBoxReportsBothWays)
{
    FramePop pop;
    // The box starts checked, and IsLinkViewOn agrees.
    EXPECT_TRUE(pop.IsLinkViewOn());
    EXPECT_TRUE(LinkBox(pop)->isChecked());
    pop.ShowPage(0);
    QSignalSpy view(&pop, &FramePop::showViewSig);
    QTest::mouseClick(LinkBox(pop), Qt::LeftButton);
    QTest::mouseClick(LinkBox(pop), Qt::LeftButton);
    // Each click emits showViewSig with the box's new state, false and then true, ending where it
    // started.
    ASSERT_EQ(view.count(), 2);
    EXPECT_FALSE(view[0][0].toBool());
    EXPECT_TRUE(view[1][0].toBool());
    EXPECT_TRUE(pop.IsLinkViewOn());
}

TEST_F(FramePopTest, TheHistoryListsShownMessagesNewestFirstAlsoAfterAHeaderClick)
{
    FramePop pop;
    pop.ShowPage(1);
    PopInfo* toast = PopInfo::GetInstance();
    // The first argument sets column 0: here 0 reads "Alarm", 1 reads "Info" and 7 gives an empty
    // cell.
    toast->AddMsg(PopMsg(1, QStringLiteral("b first"), "", -1));
    toast->AddMsg(PopMsg(7, QStringLiteral("a second"), "", -1));
    toast->AddMsg(PopMsg(0, QStringLiteral("c third"), "", -1));
    // The first is shown; Close hands the other two over.
    toast->hide();

    const MsgModel* model = pop.GetInfoList()->GetModel();
    const QStringList newestFirst = {QStringLiteral("c third"), QStringLiteral("a second"), QStringLiteral("b first")};
    // Newest first, so "c third", the last added, is row 0.
    EXPECT_EQ(Column(*model, 2), newestFirst);
    EXPECT_EQ(Column(*model, 0), (QStringList{QStringLiteral("Alarm"), QString(), QStringLiteral("Info")}));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Time"));

    auto* view = pop.GetInfoList()->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    QHeaderView* header = view->horizontalHeader();
    // Column 2 twice, covering both directions a sort would take, then column 0; the order stays
    // and no sort indicator appears.
    for (const int column : {2, 2, 0}) {
        // 5 pixels inside the section's left edge, at half the header's height.
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(Column(*model, 2), newestFirst) << column;
        EXPECT_FALSE(header->isSortIndicatorShown());
    }
}

TEST_F(FramePopTest, ThePopUpIsDrawnWholeUnderTheShippedStyle)
{
    UseShippedLook();
    FramePop pop;
    PopAlarmList* list = pop.GetAlarmList();
    // Four alarms with levels 0 to 3, times 08:00:00 to 08:00:03 and a description only on the
    // third.
    for (int i = 0; i < 4; ++i) {
        CAlarmBean alarm;
        alarm.m_nAlarmId = i + 1;
        alarm.m_strSource = "Entrance " + std::to_string(i + 1);
        alarm.m_nAlarmType = 0x40001;
        alarm.m_nAlarmLevel = i;
        alarm.m_strTime = "2026-03-01 08:00:0" + std::to_string(i);
        alarm.m_strDesc = i == 2 ? "Door" : "";
        list->OnAlarmReport(alarm);
    }
    // A click on the strip's button opens it; the list shows the alarms at once.
    pop.showAlarmWin_slot();
    ASSERT_TRUE(pop.isVisible());
    // The last alarm reported, "Entrance 4", is row 0 in column 2.
    ASSERT_EQ(list->GetModel()->rowCount(), 4);
    EXPECT_EQ(list->GetModel()->index(0, 2).data().toString(), QStringLiteral("Entrance 4"));
    QCoreApplication::processEvents();
    const QImage alarms = GrabShipped(&pop, QStringLiteral("alarm-popup"));
    // The grabbed image must hold more than one colour; a single colour would mean nothing was
    // painted.
    EXPECT_FALSE(OneColour(alarms));

    PopInfo* toast = PopInfo::GetInstance();
    // Two messages, one with a path and one without.
    toast->AddMsg(PopMsg(2, QStringLiteral("Snapshot succeeded (cam 1.jpg)."), "/data/Snapshot", -1));
    toast->AddMsg(PopMsg(0, QStringLiteral("The device does not exist."), "", -1));
    QCoreApplication::processEvents();
    EXPECT_FALSE(OneColour(GrabShipped(toast, QStringLiteral("system-message"))));
    toast->hide();

    pop.ShowPage(FramePop::kInfoPage);
    QCoreApplication::processEvents();
    // The info page is grabbed once it holds the messages handed over when the toast was hidden.
    EXPECT_FALSE(OneColour(GrabShipped(&pop, QStringLiteral("alarm-popup-info"))));
}
