// The decoder page and its dialog on the real service and the device stand-in: rows and their
// colours, the limit of 32, adding found decoders under the overlay, the tools with none, one or two
// decoders checked, the row menu, web configuration, rights, events and the remembered login.

#include "decoder_test_env.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "gui/common/vy_palette.h"
#include "gui/tvwall/decoder_dev_model_ex.h"
#include "gui/tvwall/dev_decoder.h"
#include "gui/tvwall/dev_decoder_info.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "support/vym_picture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <thread>

namespace {

// Texts() records each message as the level passed to PopMsg, a colon, then the text. The
// selection hints are at level 0 and the limit at level 1.
const QString kSelectOne = QStringLiteral("0:Please select a device.");
const QString kSelectSome = QStringLiteral("0:Please select one or more devices.");
const QString kLimit = QStringLiteral("1:The number of decoding devices reached the upper limit.");

// This is the text the error table holds for code 2026. The service returns the same code when it
// refuses a user (see the direct add below).
QString NoRight()
{
    return QStringLiteral("0:") + TxtErrCode::GetInstance()->GetText(2026);
}

// Reads one cell of the page's model as a string, using the display role unless another is given.
QString Cell(const DevDecoder& page, int row, int column, int role = Qt::DisplayRole)
{
    const DecoderDevModelEx* model = page.GetModel();
    return model->data(model->index(row, column), role).toString();
}

// Searches GetDevices for the id and returns its index, which the tests use as the model row; -1
// means the id is not listed.
int RowOf(const DevDecoder& page, int id)
{
    for (int row = 0; row < page.GetDevices().size(); ++row) {
        if (page.GetDevices().at(row).m_nDevId == id) {
            return row;
        }
    }
    return -1;
}

// Clears the checked set before adding, so afterwards exactly the given ids are checked. An empty
// list unchecks everything.
void CheckOnly(DevDecoder& page, const QList<int>& ids)
{
    page.GetModel()->Checked().Clear();
    for (const int id : ids) {
        page.GetModel()->Checked().Check(id);
    }
}

// Counts what the service itself lists as decoding devices, so it does not depend on whether the
// page has reloaded yet.
int DecoderCount(CServiceManager* service)
{
    std::list<int> ids;
    service->DevGetDCDeviceList(ids);
    return static_cast<int>(ids.size());
}

}  // namespace

class DevDecoderTest : public DecoderTest
{
protected:
    // ResetForUser runs after the page is shown. It applies the logged-in user's rights to the
    // tool buttons, which stay enabled until it is called (see the rights test).
    std::unique_ptr<DevDecoder> MakePage()
    {
        auto page = std::make_unique<DevDecoder>();
        page->resize(900, 600);
        page->show();
        page->ResetForUser();
        return page;
    }
};

// An online and an offline decoder must show their name, address, an empty column 3 and their
// state. Their text colours differ: 2D2D2D when online, AFAFAF when offline, and C8C8C8 for an
// offline row once it is checked.
TEST_F(DevDecoderTest, RowsShowResolvedAddressStateAndColours)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int online = AddDecoder("Wall A", kOnlineAddress);
    const int offline = AddDecoder("Wall B", kOfflineAddress);
    // The page is built only after the online decoder reports state 0, so its row reads "Online"
    // and not whatever state it had when it was added.
    ASSERT_TRUE(WaitUntil([online] { return StateOf(online) == 0; }));
    auto page = MakePage();
    ASSERT_EQ(page->GetDevices().size(), 2);
    const int a = RowOf(*page, online);
    const int b = RowOf(*page, offline);
    EXPECT_EQ(Cell(*page, a, 1), QStringLiteral("Wall A"));
    EXPECT_EQ(Cell(*page, a, 2), QString::fromLatin1(kOnlineAddress));
    EXPECT_TRUE(Cell(*page, a, 3).isEmpty());
    EXPECT_EQ(Cell(*page, a, 4), QStringLiteral("Online"));
    EXPECT_EQ(Cell(*page, b, 2), QString::fromLatin1(kOfflineAddress));
    const int state = StateOf(offline);
    // The offline state code is read from the service rather than fixed, and its inline text is
    // embedded in the cell.
    EXPECT_EQ(Cell(*page, b, 4), QStringLiteral("Offline(%1)").arg(TxtErrCode::GetInstance()->GetInlineText(state)));
    const DecoderDevModelEx* model = page->GetModel();
    EXPECT_EQ(model->data(model->index(a, 1), Qt::ForegroundRole).value<QColor>(), QColor(0x2D, 0x2D, 0x2D));
    EXPECT_EQ(model->data(model->index(b, 1), Qt::ForegroundRole).value<QColor>(), QColor(0xAF, 0xAF, 0xAF));
    CheckOnly(*page, {offline});
    // Checking the offline row lightens its text from AFAFAF to C8C8C8.
    EXPECT_EQ(model->data(model->index(b, 1), Qt::ForegroundRole).value<QColor>(), QColor(0xC8, 0xC8, 0xC8));
    EXPECT_EQ(model->data(model->index(b, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    // The count in the label covers every managed row, online or not.
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("lblNum"))->text(), QStringLiteral("Managed Device(2)"));
    // The stored decoders stay decoders: none is in the encoding list.
    std::list<int> encoders;
    ASSERT_EQ(Service()->DevGetEncodeDeviceList(encoders), 0);
    EXPECT_TRUE(encoders.empty());
}

TEST_F(DevDecoderTest, AddressesSortAsNumbersAndEventsOfStateAndListReload)
{
    ASSERT_EQ(LoginAdmin(), 0);
    ASSERT_GE(AddDecoder("Ten", "127.0.42.10", false), 0);
    ASSERT_GE(AddDecoder("Nine", "127.0.42.9", false), 0);
    auto page = MakePage();
    page->GetModel()->sort(2, Qt::AscendingOrder);
    EXPECT_EQ(Cell(*page, 0, 2), QStringLiteral("127.0.42.9"));
    EXPECT_EQ(Cell(*page, 1, 2), QStringLiteral("127.0.42.10"));

    // Events come from the service's threads; 22 reloads nothing, 0 and 17 do.
    ASSERT_EQ(Service()->DevDetachEvent(page.get()), 0);
    CDeviceBean third = SimDevice("Eleven", "127.0.42.11", 80);
    ASSERT_EQ(Service()->DevAddElement(third, -1), 0);
    const struct {
        int type;
        int rows;
    } cases[] = {{22, 2}, {0, 3}, {17, 3}};
    QSignalSpy reloads(page.get(), &DevDecoder::update_signal);
    int expected = 0;
    for (const auto& c : cases) {
        // Each event is sent from its own thread, followed by a type 17 as a marker. Type 22 adds
        // only the marker's reload, while 0 and 17 add two, so the running total goes 1, 3, 5.
        std::thread notifier([&page, &c] { page->Update(CEventBean(c.type, -1, 0, 0, 0)); });
        notifier.join();
        std::thread marker([&page] { page->Update(CEventBean(17, -1, 0, 0, 0)); });
        marker.join();
        expected += c.type == 22 ? 1 : 2;
        // The wait is on the running total, so a reload missing from an earlier case would stall
        // this one and show its type.
        ASSERT_TRUE(WaitUntil([&] { return reloads.count() == expected; })) << c.type;
    }
    // The reload triggered by type 0 picked up the decoder added while detached, giving three
    // rows.
    EXPECT_EQ(page->GetDevices().size(), 3);
    ASSERT_EQ(Service()->DevAttachEvent(page.get()), 0);
}

// With 31 decoders the add button opens the dialog and posts no message. With 32 it posts the
// limit message and opens no dialog.
TEST_F(DevDecoderTest, LimitOfThirtyTwoForAddsByHand)
{
    ASSERT_EQ(LoginAdmin(), 0);
    AddUnreachable(31);
    auto page = MakePage();
    ASSERT_EQ(page->GetDevices().size(), 31);
    bool opened = false;
    // The answer rejects the dialog and records whether it was the decoder dialog, so
    // on_btnAdd_clicked returns.
    AnswerNextModal([&opened](QWidget* dialog) {
        opened = qobject_cast<DevDecoderInfo*>(dialog) != nullptr;
        qobject_cast<QDialog*>(dialog)->reject();
    });
    page->on_btnAdd_clicked();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(Texts().isEmpty());

    ASSERT_GE(AddDecoder("last", "127.0.43.1", false), 0);
    // The page learns of the 32nd decoder through the service's events, hence the wait before
    // clicking again.
    ASSERT_TRUE(WaitUntil([&page] { return page->GetDevices().size() == 32; }));
    page->on_btnAdd_clicked();
    EXPECT_EQ(Texts(), QStringList{kLimit});
}

// With 30 decoders there are 2 places left. Three found decoders are refused as a whole, the
// message names the 2 places left, nothing is added and the page never goes busy.
TEST_F(DevDecoderTest, FoundDecodersAreAddedUnderTheOverlayWithinThePlacesLeft)
{
    ASSERT_EQ(LoginAdmin(), 0);
    AddUnreachable(30);
    auto page = MakePage();
    QList<CDeviceBean> three{SimDevice("f1", "127.0.44.1", -1), SimDevice("f2", "127.0.44.2", -1),
                             SimDevice("f3", "127.0.44.3", -1)};
    page->addToGroup_slot(-1, three);
    // The pop-up elides a long text as it does every text.
    const PopMsg limit(
        1, QStringLiteral("Up to 32 devices are allowed and 2 more can be added. Please set the IP segment again."),
        std::string(), -1);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("1:") + limit.text});
    EXPECT_FALSE(page->IsBusy());
    EXPECT_EQ(DecoderCount(Service()), 30);
    ClearMessages();

    // One of two is already there: the other is added, the refusal told once.
    QList<CDeviceBean> two{SimDevice("far1", "127.0.41.1", -1), SimDevice("f1", "127.0.44.1", -1)};
    page->addToGroup_slot(-1, two);
    EXPECT_TRUE(page->IsBusy());
    ASSERT_TRUE(WaitUntil([&page] { return !page->IsBusy(); }));
    EXPECT_EQ(DecoderCount(Service()), 31);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + TxtErrCode::GetInstance()->GetText(7)});
    ClearMessages();

    // f2 takes the last place without any message. Sending it again is stopped by the limit check
    // before the service is asked.
    QList<CDeviceBean> fresh{SimDevice("f2", "127.0.44.2", -1)};
    page->addToGroup_slot(-1, fresh);
    ASSERT_TRUE(WaitUntil([&page] { return !page->IsBusy(); }));
    EXPECT_EQ(DecoderCount(Service()), 32);
    EXPECT_TRUE(Texts().isEmpty());
    page->addToGroup_slot(-1, fresh);
    EXPECT_EQ(Texts(), QStringList{kLimit});
}

// Edit and Configuration need exactly one checked decoder and Delete needs at least one.
// Configuration of an online decoder opens its address as an http URL. The row menu offers
// Configuration only for an online row.
TEST_F(DevDecoderTest, ToolsAskForTheRightSelectionAndConfigurationOpensTheWebPage)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int online = AddDecoder("Wall A", kOnlineAddress);
    const int offline = AddDecoder("Wall B", kOfflineAddress);
    ASSERT_TRUE(WaitUntil([online] { return StateOf(online) == 0; }));
    auto page = MakePage();
    // With none and with two checked, Edit and Configuration each post the one-device hint: two
    // messages per round.
    for (const QList<int>& checked : {QList<int>{}, QList<int>{online, offline}}) {
        ClearMessages();
        CheckOnly(*page, checked);
        page->on_btnEdit_clicked();
        page->on_btnCfg_clicked();
        EXPECT_EQ(Texts(), (QStringList{kSelectOne, kSelectOne}));
    }
    ClearMessages();
    CheckOnly(*page, {});
    page->on_btnDel_clicked();
    EXPECT_EQ(Texts(), QStringList{kSelectSome});

    ClearMessages();
    CheckOnly(*page, {online});
    page->on_btnCfg_clicked();
    EXPECT_EQ(UrlRecorder::Opened(), QList<QUrl>{QUrl(QStringLiteral("http://127.0.40.1"))});
    EXPECT_TRUE(Texts().isEmpty());

    // The row menu offers the configuration on an online decoder only.
    QStringList seen;
    auto* view = page->findChild<TableViewEx*>();
    ASSERT_NE(view, nullptr);
    // The row menu follows the view's current index, not the checked set.
    view->setCurrentIndex(page->GetModel()->index(RowOf(*page, online), 1));
    {
        // MenuWatch hands over the shown menu and its entries. Closing the menu lets
        // show_ViewContextMenu return.
        MenuWatch watch([&seen](QMenu* menu, const QStringList& entries) {
            seen = entries;
            menu->close();
        });
        page->show_ViewContextMenu(QPoint());
        EXPECT_TRUE(watch.Seen());
    }
    EXPECT_EQ(seen, QStringList{QStringLiteral("Configuration")});
    seen.clear();
    view->setCurrentIndex(page->GetModel()->index(RowOf(*page, offline), 1));
    {
        MenuWatch watch([&seen](QMenu* menu, const QStringList& entries) {
            seen = entries;
            menu->close();
        });
        page->show_ViewContextMenu(QPoint());
    }
    // For the offline row the test checks only that Configuration is absent, whatever else the
    // menu shows.
    EXPECT_FALSE(seen.contains(QStringLiteral("Configuration")));
}

// A rejected confirmation deletes nothing and keeps the check. An accepted one removes the checked
// decoder from the service and clears the checked set.
TEST_F(DevDecoderTest, DeletionAsksThenRemovesTheCheckedDecoders)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int first = AddDecoder("Wall A", kOnlineAddress);
    const int second = AddDecoder("Wall B", kOfflineAddress);
    auto page = MakePage();
    CheckOnly(*page, {first});
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
    page->on_btnDel_clicked();
    EXPECT_EQ(DecoderCount(Service()), 2);
    EXPECT_EQ(page->GetModel()->Checked().Count(), 1);
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    page->on_btnDel_clicked();
    EXPECT_EQ(DecoderCount(Service()), 1);
    EXPECT_TRUE(page->GetModel()->Checked().IsEmpty());
    // The service count drops at once, but the page's own list follows only after its reload,
    // hence the wait.
    ASSERT_TRUE(WaitUntil([&page] { return page->GetDevices().size() == 1; }));
    EXPECT_EQ(page->GetDevices().first().m_nDevId, second);
}

// dcview holds only right 700 and dcman only 602. For dcview, add, edit, delete and adding found
// decoders are each refused with the no-right text, even though the page was never reset for the
// user. For dcman, web configuration is refused.
TEST_F(DevDecoderTest, OperatorsActionsAreRefusedEvenWhenCalledDirectly)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int decoder = AddDecoder("Wall A", kOnlineAddress);
    ASSERT_EQ(AddOperator("dcview", "Dcview-pass1", {700}), 0);
    ASSERT_EQ(AddOperator("dcman", "Dcman-pass1", {602}), 0);
    ASSERT_EQ(LoginAs("dcview", "Dcview-pass1"), 0);
    auto page = std::make_unique<DevDecoder>();
    // Not yet reset for the user: the buttons are on, the actions still refuse.
    CheckOnly(*page, {decoder});
    page->on_btnAdd_clicked();
    page->on_btnEdit_clicked();
    page->on_btnDel_clicked();
    QList<CDeviceBean> found{SimDevice("f1", "127.0.44.1", -1)};
    page->addToGroup_slot(-1, found);
    // Four calls give four refusals, and the found-decoder add stops before the page goes busy, so
    // no decoder is added.
    EXPECT_EQ(Texts(), (QStringList{NoRight(), NoRight(), NoRight(), NoRight()}));
    EXPECT_FALSE(page->IsBusy());
    EXPECT_EQ(DecoderCount(Service()), 1);
    // The service refuses alike.
    CDeviceBean direct = SimDevice("f2", "127.0.44.2", 80);
    EXPECT_EQ(Service()->DevAddElement(direct, -1), 2026);
    page->ResetForUser();
    auto* tools = page->findChild<QFrame*>(QStringLiteral("ToolPanel"));
    ASSERT_NE(tools, nullptr);
    // After ResetForUser all four tool buttons in the ToolPanel frame are disabled and carry the
    // "No Rights" tool tip.
    const QList<QPushButton*> buttons = tools->findChildren<QPushButton*>(QStringLiteral("IconToolBtn"));
    ASSERT_EQ(buttons.size(), 4);
    for (QPushButton* button : buttons) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->toolTip(), QStringLiteral("No Rights"));
    }

    // 602 without 700: the web page is refused.
    ClearMessages();
    ASSERT_EQ(LoginAs("dcman", "Dcman-pass1"), 0);
    page->ResetForUser();
    CheckOnly(*page, {decoder});
    page->on_btnCfg_clicked();
    EXPECT_EQ(Texts(), QStringList{NoRight()});
    // The refusal comes before any URL is opened.
    EXPECT_TRUE(UrlRecorder::Opened().isEmpty());
}

// In add mode, with no record, the dialog starts with port 80 and an empty, masked password. A
// successful add stores the login in config.ini without the plain password, and the next add
// dialog is filled with it.
TEST_F(DevDecoderTest, DialogKeepsTheLoginScrambledAndOffersItAgain)
{
    ASSERT_EQ(LoginAdmin(), 0);
    {
        DevDecoderInfo dialog;
        dialog.SetDevice(nullptr);
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("oDcPortEdit"))->text(), QStringLiteral("80"));
        auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("oDcPasswordEdit"));
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(password->text().isEmpty());
        // The checks in order, one at a time.
        dialog.on_addBtn_clicked();
        dialog.findChild<QLineEdit*>(QStringLiteral("oDcNameEdit"))->setText(QStringLiteral("Wall A"));
        dialog.on_addBtn_clicked();
        dialog.findChild<QLineEdit*>(QStringLiteral("ipWidget"))->setText(QString::fromLatin1(kOnlineAddress));
        dialog.on_addBtn_clicked();
        EXPECT_EQ(Texts(), (QStringList{QStringLiteral("0:The device name cannot be empty."),
                                        QStringLiteral("0:The IP/domain cannot be empty."),
                                        QStringLiteral("0:The username cannot be empty.")}));
        dialog.findChild<QLineEdit*>(QStringLiteral("oDcUserNameEdit"))->setText(QStringLiteral("admin"));
        password->setText(QStringLiteral("sim-pass"));
        dialog.findChild<QLineEdit*>(QStringLiteral("oDcPortEdit"))->setText(QStringLiteral("8000"));
        dialog.on_addBtn_clicked();
        // A result of 1 is QDialog::Accepted: the service took the decoder and the dialog closed.
        EXPECT_EQ(dialog.result(), 1);
    }
    EXPECT_EQ(DecoderCount(Service()), 1);
    QFile config(AppPath(QStringLiteral("config.ini")));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray stored = config.readAll();
    EXPECT_TRUE(stored.contains("DecoderUserInfo"));
    // The typed password must not appear as plain text anywhere in the file.
    EXPECT_FALSE(stored.contains("sim-pass"));

    ClearMessages();
    DevDecoderInfo next;
    next.SetDevice(nullptr);
    // The new dialog is filled from the login remembered by the previous add.
    EXPECT_EQ(next.findChild<QLineEdit*>(QStringLiteral("oDcUserNameEdit"))->text(), QStringLiteral("admin"));
    EXPECT_EQ(next.findChild<QLineEdit*>(QStringLiteral("oDcPasswordEdit"))->text(), QStringLiteral("sim-pass"));
    // The same decoder again: refused with the service's text, the dialog stays open.
    next.findChild<QLineEdit*>(QStringLiteral("oDcNameEdit"))->setText(QStringLiteral("Wall A"));
    next.findChild<QLineEdit*>(QStringLiteral("ipWidget"))->setText(QString::fromLatin1(kOnlineAddress));
    next.findChild<QLineEdit*>(QStringLiteral("oDcPortEdit"))->setText(QStringLiteral("8000"));
    next.on_addBtn_clicked();
    // The refusal uses the service's text for code 7, as the page's found-decoder add does, and
    // the dialog stays open with result 0.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + TxtErrCode::GetInstance()->GetText(7)});
    EXPECT_EQ(next.result(), 0);
}

// The page is drawn in the shipped look with an online and an offline decoder. The grab must
// contain more than one colour.
TEST_F(DevDecoderTest, PageWithTwoDecodersIsDrawnWithTheShippedLook)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int online = AddDecoder("Wall A", kOnlineAddress);
    ASSERT_GE(AddDecoder("Wall B", kOfflineAddress), 0);
    ASSERT_TRUE(WaitUntil([online] { return StateOf(online) == 0; }));
    UseShippedLook();
    auto page = MakePage();
    const QImage picture = GrabShipped(page.get(), QStringLiteral("dev_decoder"));
    EXPECT_FALSE(OneColour(picture));
}

// In edit mode the dialog shows the record's own user and port. Saving a new name changes it in
// the service and keeps the type at 80.
TEST_F(DevDecoderTest, EditShowsTheDecodersOwnLoginAndTheDialogIsDrawnWhole)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int id = AddDecoder("Wall A", kOnlineAddress);
    ASSERT_GE(id, 0);
    CDeviceBean record;
    ASSERT_EQ(Service()->DevGetElement(id, record), 0);
    UseShippedLook();
    DevDecoderInfo dialog;
    dialog.SetDevice(&record);
    EXPECT_FALSE(dialog.IsAddMode());
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("oDcUserNameEdit"))->text(), QStringLiteral("admin"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("oDcPortEdit"))->text(), QStringLiteral("8000"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // TypeInto types into the shown dialog before the grab. The name is then replaced by setText
    // before saving.
    TypeInto(dialog.findChild<QLineEdit*>(QStringLiteral("oDcNameEdit")), QStringLiteral("Wall_jpq"));
    EXPECT_FALSE(OneColour(GrabShipped(&dialog, QStringLiteral("dev_decoder_info"))));
    dialog.findChild<QLineEdit*>(QStringLiteral("oDcNameEdit"))->setText(QStringLiteral("Wall C"));
    dialog.on_addBtn_clicked();
    EXPECT_EQ(dialog.result(), 1);
    ASSERT_EQ(Service()->DevGetElement(id, record), 0);
    EXPECT_EQ(record.m_strName, "Wall C");
    // Editing keeps the stored type at 80.
    EXPECT_EQ(record.m_nDevType, 80);
}
