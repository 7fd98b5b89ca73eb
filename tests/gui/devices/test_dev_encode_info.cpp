// The add dialog with its widgets: the modes, the keys, single and segment adds, the group choice,
// and the login it keeps.

#include "api/api_service.h"
#include "common/api_log.h"
#include "dialog_test_env.h"
#include "gui/common/pop_msg.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/vy_dev_addr.h"
#include "gui/common/vy_edit.h"
#include "gui/common/vy_ip_address.h"
#include "gui/devices/dev_encode_info.h"
#include "gui/common/dev_select_group_dlg.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"

#include <QDir>
#include <QRadioButton>
#include <QTest>

#include <list>
#include <string>

#include <gtest/gtest.h>

namespace {

// Tests the encoding-device add dialog end to end by filling its widgets through their object
// names, clicking its buttons, and then checking the service's device records, the pop-up
// messages, the config file and the log. The dialog's two modes share the port, user and password
// fields, while the name/address and start/end IP fields swap visibility. Segment adds run while
// the dialog reports IsBusy, so such tests poll until it is idle. The login kept after an add is
// checked by opening a second dialog and reading its prefilled fields. kSimPassword is the
// password given to simulated devices.
const char* const kSimPassword = "sim-pass";

class DevEncodeInfoTest : public DevDialogTest
{
protected:
    // Both lookups return nullptr when no child has the given object name, so these helpers depend
    // on the dialog's widget names staying as written here.
    static VyEdit* Edit(DevEncodeInfo& dialog, const char* name) { return dialog.findChild<VyEdit*>(name); }
    static VyIpAddress* IpEdit(DevEncodeInfo& dialog, const char* name) { return dialog.findChild<VyIpAddress*>(name); }

    // Fills the single mode's fields.
    static void FillSingle(DevEncodeInfo& dialog, const QString& name, const QString& address, const QString& port,
                           const QString& user, const QString& password)
    {
        // Only the text is set and no keys are typed, so input filters on the edits are not
        // exercised by this helper.
        Edit(dialog, "oDevNameEdit")->setText(name);
        dialog.findChild<VyDevAddr*>("oDevAddr")->setText(address);
        Edit(dialog, "oPortEdit")->setText(port);
        Edit(dialog, "oUserEdit")->setText(user);
        Edit(dialog, "oPasswordEdit")->setText(password);
    }

    // Switches to the segment mode before filling the range, so that the IP range widgets are the
    // visible ones. The username is set to "admin" so the username check passes; the password
    // field is left as the dialog opened it.
    static void FillSegment(DevEncodeInfo& dialog, const char* start, const char* end)
    {
        QTest::mouseClick(dialog.findChild<QRadioButton*>("oMultiple"), Qt::LeftButton);
        IpEdit(dialog, "oIpStart")->SetText(QString::fromLatin1(start));
        IpEdit(dialog, "oIpEnd")->SetText(QString::fromLatin1(end));
        Edit(dialog, "oUserEdit")->setText(QStringLiteral("admin"));
    }

    // Clicks "Add" and waits while a segment is being added.
    static void AddAndWait(DevEncodeInfo& dialog)
    {
        Click(&dialog, QStringLiteral("Add"));
        // Ten seconds is the upper bound. A single add or a refused add never sets the busy state,
        // so the wait returns at once for those.
        EXPECT_TRUE(WaitUntil([&] { return !dialog.IsBusy(); }, 10000));
    }

    // Concatenates every file in the app directory's "log" folder, so a search finds text
    // whichever log file it landed in.
    static QByteArray LogBytes()
    {
        // The log writer runs on the main thread's loop.
        DrainEvents();
        QByteArray all;
        const QDir folder(QString::fromLocal8Bit(qgetenv("VYM_APP_DIR")) + QStringLiteral("/log"));
        for (const QString& name : folder.entryList(QDir::Files))
            all += ReadFileBytes(folder.filePath(name));
        return all;
    }
};

// Covers the defaults (port 80, empty user, masked password) and the mode toggle. The name typed
// before switching to segment mode is still there after switching back, so the toggle only hides
// the fields and does not clear them.
TEST_F(DevEncodeInfoTest, OpensInSingleModeWithTheKeptLogin)
{
    DevEncodeInfo dialog(&m_oMain);
    dialog.show();
    EXPECT_TRUE(dialog.IsSingleMode());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Device Info"));
    EXPECT_EQ(Edit(dialog, "oPortEdit")->text(), QStringLiteral("80"));
    EXPECT_TRUE(Edit(dialog, "oUserEdit")->text().isEmpty());
    EXPECT_EQ(Edit(dialog, "oPasswordEdit")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.findChild<QWidget*>("EncodePanelTitle") != nullptr, true);

    const char* const single[] = {"oDevNameLabel", "oDevNameEdit", "lblAddr", "oDevAddr"};
    const char* const segment[] = {"lblStartIP", "oIpStart", "lblEndIP", "oIpEnd"};
    // Checks isVisible on each named widget. This is meaningful only because the dialog was shown
    // first, since hidden parents make every child report not visible.
    const auto shown = [&](const char* const(&names)[4], bool visible) {
        for (const char* name : names)
            EXPECT_EQ(dialog.findChild<QWidget*>(name)->isVisible(), visible) << name;
    };
    shown(single, true);
    shown(segment, false);
    Edit(dialog, "oDevNameEdit")->setText(QStringLiteral("kept"));
    QTest::mouseClick(dialog.findChild<QRadioButton*>("oMultiple"), Qt::LeftButton);
    EXPECT_FALSE(dialog.IsSingleMode());
    shown(single, false);
    shown(segment, true);
    QTest::mouseClick(dialog.findChild<QRadioButton*>("oSingle"), Qt::LeftButton);
    EXPECT_TRUE(dialog.IsSingleMode());
    shown(single, true);
    EXPECT_EQ(Edit(dialog, "oDevNameEdit")->text(), QStringLiteral("kept"));
}

// Plain Return and Escape, sent to the name edit and then to the dialog, must neither add nor
// close. Only keypad Enter, which Qt reports as Key_Enter with KeypadModifier, triggers the add.
TEST_F(DevEncodeInfoTest, OnlyTheKeypadEnterAdds)
{
    DevEncodeInfo dialog(&m_oMain);
    dialog.show();
    FillSingle(dialog, QStringLiteral("Door"), QStringLiteral("10.2.0.1"), QStringLiteral("80"),
               QStringLiteral("admin"), QStringLiteral("x"));
    VyEdit* name = Edit(dialog, "oDevNameEdit");
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // Zero encoders confirms that none of the four earlier keys reached the add path.
    EXPECT_EQ(EncoderCount(), 0);

    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    CDeviceBean door;
    EXPECT_TRUE(FindDevice("Door", door));
}

// Adds a reachable simulated device with the simulator's password. It then checks that the device
// is stored and online, and that the password is kept neither in plain text in config.ini nor in
// the log.
TEST_F(DevEncodeInfoTest, SingleAddLogsInAndKeepsTheLoginScrambled)
{
    // The name reaches the service as a value.
    const QString name = QString::fromUtf8("a'b\"; --");
    {
        DevEncodeInfo dialog(&m_oMain);
        dialog.show();
        FillSingle(dialog, name, QStringLiteral("127.0.30.2"), QStringLiteral("8000"), QStringLiteral("admin"),
                   QString::fromLatin1(kSimPassword));
        Click(&dialog, QStringLiteral("Add"));
        // The dialog sits in its own scope so it is destroyed before the stored state is read
        // back.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(PopMessages().isEmpty());
    CDeviceBean camera;
    ASSERT_TRUE(FindDevice(name.toStdString(), camera));
    EXPECT_EQ(camera.m_strIp, "127.0.30.2");
    EXPECT_EQ(camera.m_nPort, 8000);
    EXPECT_TRUE(DeviceOnline(camera.m_nDevId));

    EXPECT_FALSE(ReadFileBytes(AppPath(QStringLiteral("config.ini"))).contains(kSimPassword));
    // 0600 means the config file is readable and writable by its owner only.
    EXPECT_EQ(FileMode(AppPath(QStringLiteral("config.ini"))), 0600);
    const QByteArray log = LogBytes();
    // The log holds the add, but not the password.
    EXPECT_TRUE(log.contains("127.0.30.2"));
    EXPECT_FALSE(log.contains(kSimPassword));

    // A fresh dialog shows the saved user and password, but the port goes back to 80 because it is
    // not part of the kept login.
    DevEncodeInfo next(&m_oMain);
    EXPECT_EQ(Edit(next, "oUserEdit")->text(), QStringLiteral("admin"));
    EXPECT_EQ(Edit(next, "oPasswordEdit")->text(), QString::fromLatin1(kSimPassword));
    EXPECT_EQ(Edit(next, "oPortEdit")->text(), QStringLiteral("80"));
}

// The first three cases fail the dialog's own field checks in the order name, address, user. They
// pop kind 1 and leave the dialog open. The last case passes the checks but reuses the existing
// name "Door". The service refuses it with ErrText(7), which pops as kind 0, and the dialog still
// closes.
TEST_F(DevEncodeInfoTest, ARefusedSingleAddClosesWithTheTextAndKeepsTheLogin)
{
    AddEncoder("Door", "10.2.0.1");
    const struct {
        const char* name;
        const char* address;
        const char* user;
        QString message;
        int kind;
        bool accepted;
    } cases[] = {
        {"", "10.2.0.9", "admin", QStringLiteral("The device name cannot be empty."), 1, false},
        {"Gate", "", "admin", QStringLiteral("The IP/domain cannot be empty."), 1, false},
        {"Gate", "10.2.0.9", "", QStringLiteral("Please enter the username."), 1, false},
        {"Door", "10.2.0.9", "other", ErrText(7), 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.address + "/" + c.user);
        DevEncodeInfo dialog(&m_oMain);
        dialog.show();
        FillSingle(dialog, QString::fromLatin1(c.name), QString::fromLatin1(c.address), QStringLiteral("80"),
                   QString::fromLatin1(c.user), QStringLiteral("pw"));
        const int before = PopMessages().size();
        Click(&dialog, QStringLiteral("Add"));
        // Exactly one new pop-up per click shows that each refusal is reported once.
        ASSERT_EQ(PopMessages().size(), before + 1);
        EXPECT_EQ(PopTexts().last(), c.message);
        EXPECT_EQ(LastKind(), c.kind);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
    }
    // Only the pre-made "Door" exists, so the duplicate-name add stored nothing.
    EXPECT_EQ(EncoderCount(), 1);
    // Only the add that passed the check kept its login.
    DevEncodeInfo next(&m_oMain);
    // The user "other" came from the duplicate-name case, so a login is saved once the field
    // checks pass, even when the service then refuses the device.
    EXPECT_EQ(Edit(next, "oUserEdit")->text(), QStringLiteral("other"));
}

// "Stored" already holds 10.3.0.2. The range .1 to .3 has three addresses and one is taken, so two
// are added, one ErrText(7) pops, and the dialog closes. The range .2 to .2 has only the taken
// address, so nothing is added and the dialog stays open. The range .4 to .5 adds both with no
// message.
TEST_F(DevEncodeInfoTest, SegmentAddsReportTheFirstRefusalOnce)
{
    AddEncoder("Stored", "10.3.0.2");
    const struct {
        const char* start;
        const char* end;
        int added;
        bool message;   // the text of 7 once
        bool accepted;  // closed; a segment refused as a whole stays open
    } cases[] = {
        {"10.3.0.1", "10.3.0.3", 2, true, true},
        {"10.3.0.2", "10.3.0.2", 0, true, false},
        {"10.3.0.4", "10.3.0.5", 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        const int before = EncoderCount();
        const int messages = PopMessages().size();
        DevEncodeInfo dialog(&m_oMain);
        dialog.show();
        FillSegment(dialog, c.start, c.end);
        AddAndWait(dialog);
        EXPECT_EQ(EncoderCount(), before + c.added);
        // Only the messages posted by this case are compared, skipping those left by earlier
        // cases.
        const QList<PopMsg> posted = PopMessages().mid(messages);
        if (c.message) {
            ASSERT_EQ(posted.size(), 1);
            EXPECT_EQ(posted[0].text, ErrText(7));
            EXPECT_EQ(posted[0].kind, 0);
        } else {
            EXPECT_TRUE(posted.isEmpty());
        }
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (!c.accepted) {
            // The fields stay for another try.
            EXPECT_EQ(IpEdit(dialog, "oIpStart")->GetText(), QString::fromLatin1(c.start));
            EXPECT_FALSE(dialog.IsSingleMode());
        }
    }
    CDeviceBean named;
    ASSERT_TRUE(FindDevice("10.3.0.5", named));
    EXPECT_EQ(named.m_strIp, "10.3.0.5");
}

// The range spans far more than 256 addresses, and with no encoders stored all 256 places are
// free, hence "256 more" in the text. The refusal happens before any work starts, so the dialog is
// not busy right after the click.
TEST_F(DevEncodeInfoTest, SegmentBeyondTheFreePlacesStaysOpen)
{
    // 100.0.0.1 to 200.0.0.1 passes the order check and is refused by the count.
    DevEncodeInfo dialog(&m_oMain);
    dialog.show();
    FillSegment(dialog, "100.0.0.1", "200.0.0.1");
    Edit(dialog, "oPasswordEdit")->setText(QStringLiteral("kept-anyway"));
    Click(&dialog, QStringLiteral("Add"));
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_TRUE(dialog.isVisible());
    // The pop-up elides long texts as it takes them.
    const QString count =
        QStringLiteral("Up to 256 devices are allowed and 256 more can be added. Please set the IP segment again.");
    // The expected text is passed through a PopMsg so that it is elided the same way the pop-up
    // elides it.
    EXPECT_EQ(PopTexts(), QStringList{PopMsg(1, count, std::string(), -1).text});
    EXPECT_EQ(LastKind(), 1);
    EXPECT_EQ(EncoderCount(), 0);
    // The login is kept after a refused add too.
    DevEncodeInfo next(&m_oMain);
    // The password typed before the refused segment add is offered by the next dialog.
    EXPECT_EQ(Edit(next, "oPasswordEdit")->text(), QStringLiteral("kept-anyway"));
}

// Fills 250 of 256 places, then runs the cases in order against that shared state. A 10-address
// range does not fit the 6 free places, so it is refused with "6 more" and the count stays 250. A
// 6-address range fits exactly, reaching 256, and the dialog closes. At 256 a single add is
// refused with the limit text and closes. A one-address range is refused with "0 more" and stays
// open.
TEST_F(DevEncodeInfoTest, TheLimitOfEncodingDevices)
{
    for (int i = 1; i <= 250; ++i)
        AddEncoder("Full " + std::to_string(i), "10.9." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1));
    ASSERT_EQ(EncoderCount(), 250);
    // Builds the count text for a given number of free places, elided through PopMsg like the
    // dialog's pop-up.
    const auto count = [](int free) {
        return PopMsg(1,
                      QStringLiteral("Up to 256 devices are allowed and %1 more can be added. Please set the IP "
                                     "segment again.")
                          .arg(free),
                      std::string(), -1)
            .text;
    };
    const QString limit = QStringLiteral("The number of encoding devices reached the upper limit.");
    const struct {
        bool single;
        const char* start;
        const char* end;
        QString message;  // empty: added
        int countAfter;
        bool open;
    } cases[] = {
        {false, "10.8.0.1", "10.8.0.10", count(6), 250, true},
        {false, "10.8.0.1", "10.8.0.6", QString(), 256, false},
        // At the limit one device is refused and the dialog closes; a segment learns that 0 fit.
        {true, "", "", limit, 256, false},
        {false, "10.8.1.1", "10.8.1.1", count(0), 256, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.single ? "single" : "segment ") + c.start + "-" + c.end);
        const int messages = PopMessages().size();
        DevEncodeInfo dialog(&m_oMain);
        dialog.show();
        if (c.single) {
            // The single case's address and name differ from every segment address, so only the
            // limit can refuse it. The empty password is never checked.
            FillSingle(dialog, QStringLiteral("One more"), QStringLiteral("10.8.2.1"), QStringLiteral("80"),
                       QStringLiteral("admin"), QString());
        } else {
            FillSegment(dialog, c.start, c.end);
        }
        AddAndWait(dialog);
        EXPECT_EQ(EncoderCount(), c.countAfter);
        const QList<PopMsg> posted = PopMessages().mid(messages);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(posted.isEmpty());
        } else {
            ASSERT_EQ(posted.size(), 1);
            EXPECT_EQ(posted[0].text, c.message);
            // Every refusal in this test is a kind 1 pop-up.
            EXPECT_EQ(posted[0].kind, 1);
        }
        EXPECT_EQ(dialog.isVisible(), c.open);
    }
}

// Creates the group "Hall" so it can be chosen in the group picker. Hall's m_nGroupId is read
// later, after GroupAddElement has filled it in.
TEST_F(DevEncodeInfoTest, AddToGroupAsksForTheGroupFirst)
{
    CGroupBean hall;
    hall.m_nDevId = -1;
    hall.m_strName = "Hall";
    ASSERT_EQ(Service()->GroupAddElement(hall), 0);

    DevEncodeInfo dialog(&m_oMain);
    dialog.show();
    FillSingle(dialog, QStringLiteral("Door"), QStringLiteral("10.4.0.1"), QStringLiteral("80"),
               QStringLiteral("admin"), QStringLiteral("pw"));
    // Cancelled: nothing is added and the dialog stays.
    AnswerNextModal([](QWidget* choice) {
        ASSERT_NE(qobject_cast<DevSelectGroupDlg*>(choice), nullptr);
        Click(choice, QStringLiteral("Cancel"));
    });
    Click(&dialog, QStringLiteral("Add to Group..."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(EncoderCount(), 0);

    // A failed check asks for no group.
    Edit(dialog, "oUserEdit")->clear();
    // No modal answer is queued here, and the username check pops its message, so no group picker
    // opens.
    Click(&dialog, QStringLiteral("Add to Group..."));
    EXPECT_EQ(PopTexts().last(), QStringLiteral("Please enter the username."));
    Edit(dialog, "oUserEdit")->setText(QStringLiteral("admin"));

    AnswerNextModal([](QWidget* choice) {
        // Selects the "Hall" row by its text in column 0 of the picker's tree before pressing OK.
        auto* tree = choice->findChild<TreeViewEx*>(QStringLiteral("oGroupTree"));
        QAbstractItemModel* model = tree->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == QLatin1String("Hall"))
                tree->setCurrentIndex(model->index(row, 0));
        }
        Click(choice, QStringLiteral("OK"));
    });
    Click(&dialog, QStringLiteral("Add to Group..."));
    EXPECT_TRUE(WaitUntil([&] { return !dialog.IsBusy(); }, 10000));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    CDeviceBean door;
    ASSERT_TRUE(FindDevice("Door", door));
    // Its cameras go to the chosen group once it reports them.
    int group = -2;
    ASSERT_EQ(Service()->GetPendingImport(door.m_nDevId, group), 0);
    EXPECT_EQ(group, hall.m_nGroupId);

    // "Add" leaves the group to the service.
    DevEncodeInfo plain(&m_oMain);
    plain.show();
    FillSingle(plain, QStringLiteral("Porch"), QStringLiteral("10.4.0.2"), QStringLiteral("80"),
               QStringLiteral("admin"), QStringLiteral("pw"));
    AddAndWait(plain);
    CDeviceBean porch;
    ASSERT_TRUE(FindDevice("Porch", porch));
    ASSERT_EQ(Service()->GetPendingImport(porch.m_nDevId, group), 0);
    // A plain "Add" leaves the pending import at -1, leaving the group choice to the service.
    EXPECT_EQ(group, -1);
}

// Renders both modes with the shipped style and saves the pictures under the given names. The
// check is only that each grab is not null. The segment range crosses a third-octet boundary.
TEST_F(DevEncodeInfoTest, LooksWithTheShippedStyle)
{
    UseShippedLook();
    DevEncodeInfo dialog(&m_oMain);
    dialog.show();
    TypeInto(Edit(dialog, "oDevNameEdit"), QStringLiteral("Gate_jpq"));
    TypeInto(dialog.findChild<VyDevAddr*>("oDevAddr"), QStringLiteral("gate_jpq.local"));
    TypeInto(Edit(dialog, "oPortEdit"), QStringLiteral("8000"));
    TypeInto(Edit(dialog, "oUserEdit"), QStringLiteral("gary_p"));
    TypeInto(Edit(dialog, "oPasswordEdit"), QStringLiteral("pw"));
    EXPECT_FALSE(Grab(&dialog, QStringLiteral("dev_encode_info_single")).isNull());
    QTest::mouseClick(dialog.findChild<QRadioButton*>("oMultiple"), Qt::LeftButton);
    IpEdit(dialog, "oIpStart")->SetText(QStringLiteral("192.168.1.250"));
    IpEdit(dialog, "oIpEnd")->SetText(QStringLiteral("192.168.2.5"));
    EXPECT_FALSE(Grab(&dialog, QStringLiteral("dev_encode_info_segment")).isNull());
}

}  // namespace
