/*
 * Tests the recording-download dialog and the logic that builds its request. A plain table test
 * runs RecordDownloadLogic::MakeRequest over valid spans, inverted spans and out-of-range spans.
 * GUI tests then open RecordDownload over a simulated camera, check the name field and the offered
 * span, press OK or Cancel, and watch downloadSig and the pop messages. The last test clamps
 * entries at the 32-bit seconds limit under several time zones. ZoneScope sets TZ for one loop
 * pass, so each zone's dialog is built and driven under that zone.
 */
#include "api/api_service.h"
#include "gui/common/gui_meta_types.h"
#include "gui/playback/record_download.h"
#include "gui/playback/record_download_logic.h"
#include "records/api_data_device.h"
#include "support/vym_gui_env.h"
#include "util/api_util.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <limits>
#include <list>

namespace {

// The largest int, used as the last second since the epoch that a signed 32-bit field can hold;
// the end edit is expected to stop exactly here.
constexpr qint64 kLastSecond = std::numeric_limits<int>::max();

// Sets the process's time zone for one scope, as a POSIX rule, and puts the old one back.
class ZoneScope
{
public:
    // Records whether TZ was set at all, as well as its value, so the destructor can tell an unset
    // variable from one set to an empty string.
    explicit ZoneScope(const char* zone) : m_bHad(qEnvironmentVariableIsSet("TZ")), m_oOld(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // tzset makes the C library re-read TZ, so local-time conversions made after this line use
        // the new zone.
        tzset();
    }
    ~ZoneScope()
    {
        // Puts back the old value, or removes TZ again if it was never set, so the process's zone
        // is as before.
        if (m_bHad) {
            qputenv("TZ", m_oOld);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    // Copying is deleted so a copy's destructor cannot restore the zone a second time, in the
    // middle of another scope.
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    bool m_bHad;
    QByteArray m_oOld;
};

class RecordDownloadTest : public GuiTest
{
protected:
    // Stops early when the base set-up failed fatally, so nothing is registered on a broken
    // environment.
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Registers m_oMain with the pop-info support; every dialog here is parented to m_oMain,
        // and the tests read its messages back through PopMessages.
        RegisterPopInfo(&m_oMain);
    }

    // The simulated camera in a group of its own; its member record, id 0 when it did not join.
    CCameraBean AddCamera(const std::string& name)
    {
        EXPECT_EQ(LoginAdmin(), 0);
        CGroupBean group;
        group.m_strName = "Gate";
        EXPECT_EQ(Service()->GroupAddElement(group), 0);
        // The device is created under the given name; the test later checks that the member's name
        // ends with it.
        CDeviceBean camera = SimDevice(name, "127.0.30.2", 0);
        EXPECT_EQ(Service()->DevAddElement(camera, group.m_nGroupId), 0);
        std::list<CCameraBean> members;
        // The camera joins the group asynchronously, so the list is polled; it is cleared on each
        // try so retries do not pile up entries.
        const bool joined = WaitUntil([&] {
            members.clear();
            return Service()->GroupGetCameraList(group.m_nGroupId, members, 0) == 0 && !members.empty();
        });
        // An id of 0 lets the caller ASSERT_NE on the id instead of failing inside this helper.
        CCameraBean none;
        none.m_ullCameraId = 0;
        return joined ? members.front() : none;
    }

    // Looks the date-time edits up by object name and returns null unless exactly two exist; the
    // tests treat index 0 as the start and index 1 as the end.
    static QDateTimeEdit* Edit(const RecordDownload& dialog, int which)
    {
        const QList<QDateTimeEdit*> edits = dialog.findChildren<QDateTimeEdit*>(QStringLiteral("PopupDateTimeEdit"));
        return edits.size() == 2 ? edits.at(which) : nullptr;
    }
    // Matches both the shared object name and the visible text; returns null when no button
    // matches, so a missing button fails at its use.
    static QPushButton* Button(const RecordDownload& dialog, const QString& text)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>(QStringLiteral("btnPublic"))) {
            if (button->text() == text) {
                return button;
            }
        }
        return nullptr;
    }

    QWidget m_oMain;
};

// Each case gives a start, an end and the expected code. For example, "the whole day" runs from
// 00:00:00 to day + 86399 s = 23:59:59 and yields kOk. Equal times give kErrOrder, so a span must
// be strictly increasing. One second outside Earliest or Latest, or an invalid QDateTime, gives
// kErrRange.
TEST(RecordDownloadLogicTest, BuildsTheRequestOfAValidSpanOnly)
{
    const QDateTime day(QDate(2024, 5, 17), QTime(0, 0, 0));
    const struct {
        const char* what;
        QDateTime start;
        QDateTime end;
        int result;
    } cases[] = {
        {"the whole day", day, day.addSecs(86399), RecordDownloadLogic::kOk},
        {"several days", day, day.addDays(9), RecordDownloadLogic::kOk},
        {"start equal to end", day, day, RecordDownloadLogic::kErrOrder},
        {"start after end", day.addSecs(1), day, RecordDownloadLogic::kErrOrder},
        {"before 1970", RecordDownloadLogic::Earliest().addSecs(-1), day, RecordDownloadLogic::kErrRange},
        {"past the 32-bit seconds", day, RecordDownloadLogic::Latest().addSecs(1), RecordDownloadLogic::kErrRange},
        {"invalid", QDateTime(), day, RecordDownloadLogic::kErrRange},
    };
    for (const auto& c : cases) {
        CRecordBean request;
        // The flag is seeded with 77 so a failing call can be seen to leave the request untouched,
        // while a successful call resets it to 0 and so fills in the whole record.
        request.m_nFlag = 77;
        EXPECT_EQ(RecordDownloadLogic::MakeRequest(0x500000003ULL, c.start, c.end, request), c.result) << c.what;
        if (c.result == RecordDownloadLogic::kOk) {
            // The id goes in as unsigned and comes out in a signed field; the value fits both, so
            // the numbers compare equal.
            EXPECT_EQ(request.m_llCameraId, 0x500000003LL) << c.what;
            EXPECT_EQ(request.m_nBeginTime, c.start.toSecsSinceEpoch()) << c.what;
            EXPECT_EQ(request.m_nEndTime, c.end.toSecsSinceEpoch()) << c.what;
            // Everything else keeps its default.
            EXPECT_EQ(request.m_nRecordType, 255) << c.what;
            EXPECT_EQ(request.m_nFlag, 0) << c.what;
        } else {
            EXPECT_EQ(request.m_nFlag, 77) << c.what;
        }
    }
}

TEST_F(RecordDownloadTest, OpensOnTheDayWithTheCamerasName)
{
    // The markup in the name shows that the line edit displays the text literally and does not
    // render it.
    const CCameraBean camera = AddCamera("Gate <b>East</b>");
    ASSERT_NE(camera.m_ullCameraId, 0u);
    RecordDownload dialog(camera.m_ullCameraId, QDate(2024, 5, 17), &m_oMain);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Download Recording"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("editPublic"));
    ASSERT_NE(name, nullptr);
    // The service's name of the member, as plain text.
    EXPECT_TRUE(name->text().endsWith(QStringLiteral("Gate <b>East</b>")));
    // The whole text is the service's name of the member, which the line above only pins down by
    // its ending.
    EXPECT_EQ(name->text(), QString::fromStdString(camera.m_strName));
    EXPECT_TRUE(name->isReadOnly());
    ASSERT_NE(Edit(dialog, 0), nullptr);
    // The offered span is the whole given day, from 00:00:00 to 23:59:59.
    EXPECT_EQ(Edit(dialog, 0)->dateTime(), QDateTime(QDate(2024, 5, 17), QTime(0, 0, 0)));
    EXPECT_EQ(Edit(dialog, 1)->dateTime(), QDateTime(QDate(2024, 5, 17), QTime(23, 59, 59)));
    EXPECT_EQ(Edit(dialog, 0)->displayFormat(), QStringLiteral("yyyy/M/d H:mm:ss"));
    EXPECT_TRUE(Edit(dialog, 1)->calendarPopup());

    // A camera the groups do not hold leaves the name empty; the span is offered all the same.
    RecordDownload unknown(CCommonUtil::MakeCameraId(4000, 4000), QDate(2024, 5, 18), &m_oMain);
    EXPECT_TRUE(unknown.findChild<QLineEdit*>(QStringLiteral("editPublic"))->text().isEmpty());
    EXPECT_EQ(Edit(unknown, 0)->dateTime(), QDateTime(QDate(2024, 5, 18), QTime(0, 0, 0)));
}

TEST_F(RecordDownloadTest, OkHandsBackAValidSpanAndRefusesAnEmptyOne)
{
    const VY_ULONGLONG camera = CCommonUtil::MakeCameraId(2, 7);
    const QDateTime day(QDate(2024, 5, 17), QTime(0, 0, 0));
    const struct {
        const char* what;
        QDateTime start;
        QDateTime end;
        bool accepted;
    } cases[] = {
        {"the day as offered", day, day.addSecs(86399), true},
        {"start equal to end", day.addSecs(3600), day.addSecs(3600), false},
        {"start after end", day.addSecs(7200), day.addSecs(3600), false},
        {"three days", day.addSecs(-86400), day.addDays(2), true},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh dialog, so an accepted or refused press cannot carry over to the
        // next case.
        RecordDownload dialog(camera, day.date(), &m_oMain);
        QSignalSpy spy(&dialog, &RecordDownload::downloadSig);
        // The dialog must be shown so the mouse click reaches its button and isVisible means
        // something.
        dialog.show();
        Edit(dialog, 0)->setDateTime(c.start);
        Edit(dialog, 1)->setDateTime(c.end);
        // A refused span must add exactly one message, and an accepted one must add none.
        const int before = PopMessages().size();
        QTest::mouseClick(Button(dialog, QStringLiteral("OK")), Qt::LeftButton);
        if (c.accepted) {
            ASSERT_EQ(spy.count(), 1) << c.what;
            // Reading the signal argument back needs CRecordBean registered as a Qt meta type.
            const auto request = spy.at(0).at(0).value<CRecordBean>();
            EXPECT_EQ(request.m_llCameraId, static_cast<long long>(camera)) << c.what;
            EXPECT_EQ(request.m_nBeginTime, c.start.toSecsSinceEpoch()) << c.what;
            EXPECT_EQ(request.m_nEndTime, c.end.toSecsSinceEpoch()) << c.what;
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
            EXPECT_EQ(PopMessages().size(), before) << c.what;
        } else {
            EXPECT_EQ(spy.count(), 0) << c.what;
            // A refused span leaves the dialog open, so the operator can correct the times.
            EXPECT_TRUE(dialog.isVisible()) << c.what;
            ASSERT_EQ(PopMessages().size(), before + 1) << c.what;
            EXPECT_EQ(PopMessages().last().text, QStringLiteral("The start time should be earlier than the end time."));
            EXPECT_EQ(PopMessages().last().kind, 1);
            // The operator's values stay.
            EXPECT_EQ(Edit(dialog, 0)->dateTime(), c.start) << c.what;
        }
    }

    // Cancel emits nothing, leaves the result Rejected and hides the dialog.
    RecordDownload dialog(camera, day.date(), &m_oMain);
    QSignalSpy spy(&dialog, &RecordDownload::downloadSig);
    dialog.show();
    QTest::mouseClick(Button(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(RecordDownloadTest, NothingPastThe32BitSecondsCanBeEnteredInAnyZone)
{
    const struct {
        const char* zone;
        bool lastDayStartFits;  // 2038-01-19 00:00:00 local is before 03:14:07 UTC
    } zones[] = {{"UTC0", true}, {"JST-9", true}, {"LINT-14", true}, {"EST5", false}, {"HST10", false}};
    for (const auto& z : zones) {
        ZoneScope scope(z.zone);
        RecordDownload dialog(CCommonUtil::MakeCameraId(2, 7), QDate(2038, 1, 19), &m_oMain);
        QSignalSpy spy(&dialog, &RecordDownload::downloadSig);
        dialog.show();
        QDateTimeEdit* start = Edit(dialog, 0);
        QDateTimeEdit* end = Edit(dialog, 1);
        ASSERT_NE(end, nullptr);
        // The offered end, 23:59:59 local on 2038-01-19, is past the limit in every listed zone
        // (under LINT-14 it is 09:59:59 UTC), so it is clamped to kLastSecond.
        EXPECT_EQ(end->dateTime().toSecsSinceEpoch(), kLastSecond) << z.zone;
        EXPECT_EQ(start->dateTime().toSecsSinceEpoch() < kLastSecond, z.lastDayStartFits) << z.zone;

        // Later dates, by value or by the arrow key, stop at the last second.
        end->setDateTime(QDateTime(QDate(2038, 1, 20), QTime(12, 0, 0)));
        EXPECT_EQ(end->dateTime().toSecsSinceEpoch(), kLastSecond) << z.zone;
        end->setFocus();
        end->setCurrentSection(QDateTimeEdit::YearSection);
        // Stepping the year up would aim at 2039; the check only asks that the edit never passes
        // the limit.
        QTest::keyClick(end, Qt::Key_Up);
        EXPECT_LE(end->dateTime().toSecsSinceEpoch(), kLastSecond) << z.zone;
        // Local midnight of 1969-12-31 is before the epoch in every listed zone, so the start is
        // clamped to 0.
        start->setDateTime(QDateTime(QDate(1969, 12, 31), QTime(0, 0, 0)));
        EXPECT_EQ(start->dateTime().toSecsSinceEpoch(), 0) << z.zone;

        // The end is pushed past the limit again before OK, so the request shows what the clamped
        // edits actually send: 0 to kLastSecond.
        end->setDateTime(QDateTime(QDate(2038, 1, 20), QTime(12, 0, 0)));
        QTest::mouseClick(Button(dialog, QStringLiteral("OK")), Qt::LeftButton);
        ASSERT_EQ(spy.count(), 1) << z.zone;
        const auto request = spy.at(0).at(0).value<CRecordBean>();
        EXPECT_EQ(request.m_nBeginTime, 0) << z.zone;
        EXPECT_EQ(request.m_nEndTime, kLastSecond) << z.zone;
    }
}

}  // namespace
