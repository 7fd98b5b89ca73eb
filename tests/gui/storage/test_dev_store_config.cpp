// The storage device configuration dialog and its six pages on the real service, whose storage
// operations answer 4: the Device Info page loaded and disabled, the page tree's rows, its painted
// colours and fold icons, each page's checks with the administrator flag given, and the disk bar
// painted from lists.
#include "api/api_service.h"
#include "gui/storage/dev_disk_table_view.h"
#include "gui/storage/dev_store_config.h"
#include "gui/storage/dev_store_config_cha_widget.h"
#include "gui/storage/dev_store_config_dev_widget.h"
#include "gui/storage/dev_store_config_disk_widget.h"
#include "gui/storage/dev_store_config_port_widget.h"
#include "gui/storage/dev_store_config_time_widget.h"
#include "gui/storage/dev_store_config_tree_delegate.h"
#include "gui/storage/dev_store_config_user_widget.h"
#include "gui/storage/disk_amounts.h"
#include "gui/storage/disk_distribute_delegate.h"
#include "gui/storage/disk_model.h"
#include "records/api_data_device.h"
#include "storage_test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DevStoreConfigTest : public StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        ASSERT_EQ(LoginAdmin(), 0);
        m_nStore = AddStorage("Store A", "127.0.40.1");
        ASSERT_GE(m_nStore, 0);
    }
    template <typename Page>
    static Page* PageAt(DevStoreConfig& dialog, int index)
    {
        auto* page = qobject_cast<Page*>(dialog.GetStack()->widget(index));
        EXPECT_NE(page, nullptr) << index;
        return page;
    }
    static QTreeWidgetItem* Item(DevStoreConfig& dialog, const QString& text)
    {
        const QList<QTreeWidgetItem*> found =
            dialog.GetTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    static void Invoke(QObject* page, const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(page, slot)); }
    static QString Notice(int code) { return QStringLiteral("0:") + ErrText(code); }

    int m_nStore = -1;
};

TEST_F(DevStoreConfigTest, DeviceInfoLoadedAndDisabledAndTheTreeOpen)
{
    SetProduct({{"recorder", "VR-Store 16"}});
    DevStoreConfig dialog;
    EXPECT_EQ(dialog.GetStack()->currentIndex(), DevStoreConfig::kUserPage);
    dialog.SetDevice(m_nStore);
    EXPECT_EQ(dialog.GetAdmin(), 0);
    EXPECT_EQ(dialog.GetStack()->currentIndex(), DevStoreConfig::kDevInfoPage);
    auto* info = PageAt<DevStoreConfigDevWidget>(dialog, DevStoreConfig::kDevInfoPage);
    EXPECT_EQ(info->GetDeviceId(), m_nStore);
    EXPECT_FALSE(info->isEnabled());
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("lblType"))->text(), QStringLiteral("VR-Store 16"));
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("lblNum"))->text(), QStringLiteral("16"));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Storage Device Configuration"));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    // Every group open, nothing chosen yet.
    QTreeWidget* tree = dialog.GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(tree->topLevelItem(i)->isExpanded()) << i;
    }
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(DevStoreConfigTest, PageItemsChooseTheirPageAndGroupsDoNothing)
{
    DevStoreConfig dialog;
    dialog.SetDevice(m_nStore);
    const struct {
        const char* text;
        int page;
    } items[] = {{"Time", 1}, {"User", 2}, {"Port", 3}, {"Disk", 4}, {"Channel", 5}, {"Device Info", 0}};
    for (const auto& item : items) {
        QTreeWidgetItem* node = Item(dialog, QString::fromLatin1(item.text));
        ASSERT_NE(node, nullptr) << item.text;
        dialog.showSelectedView(node, 0);
        EXPECT_EQ(dialog.GetStack()->currentIndex(), item.page) << item.text;
    }
    dialog.showSelectedView(Item(dialog, QStringLiteral("Time")), 0);
    for (const char* group : {"System", "Network", "Storage"}) {
        dialog.showSelectedView(Item(dialog, QString::fromLatin1(group)), 0);
        EXPECT_EQ(dialog.GetStack()->currentIndex(), DevStoreConfig::kTimePage) << group;
    }
    // Every chosen page was loaded for the device.
    EXPECT_EQ(PageAt<DevStoreConfigTimeWidget>(dialog, 1)->GetDeviceId(), m_nStore);
    EXPECT_EQ(PageAt<DevStoreConfigUserWidget>(dialog, 2)->GetDeviceId(), m_nStore);
    EXPECT_EQ(PageAt<DevStoreConfigPortWidget>(dialog, 3)->GetDeviceId(), m_nStore);
    EXPECT_EQ(PageAt<DevStoreConfigDiskWidget>(dialog, 4)->GetDeviceId(), m_nStore);
    EXPECT_EQ(PageAt<DevStoreConfigChaWidget>(dialog, 5)->GetDeviceId(), m_nStore);
    // The service answers 4 for the ports and the channels: each told once, the pages disabled.
    EXPECT_EQ(Messages(), (QStringList{Notice(4), Notice(4)}));
    EXPECT_FALSE(PageAt<DevStoreConfigTimeWidget>(dialog, 1)->isEnabled());
    EXPECT_FALSE(PageAt<DevStoreConfigPortWidget>(dialog, 3)->isEnabled());
}

QModelIndex IndexOf(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QTreeWidgetItem* parent = item->parent();
    if (parent == nullptr) {
        return tree->model()->index(tree->indexOfTopLevelItem(item), 0);
    }
    return tree->model()->index(parent->indexOfChild(item), 0, IndexOf(tree, parent));
}

// The tree delegate's row in an image: background, fold icon and text.
QImage PaintTreeRow(DevStoreConfigTreeDelegate& delegate, QTreeWidget* tree, QTreeWidgetItem* item, QStyle::State state)
{
    const QModelIndex index = IndexOf(tree, item);
    QImage image(260, 24, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(80, 0, 180, 24);
    option.state = state;
    option.font = tree->font();
    delegate.paint(&painter, option, index);
    painter.end();
    return image;
}

TEST_F(DevStoreConfigTest, TreeRowColoursAndFoldIcons)
{
    DevStoreConfig dialog;
    QTreeWidget* tree = dialog.GetTree();
    auto* delegate = qobject_cast<DevStoreConfigTreeDelegate*>(tree->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->sizeHint(QStyleOptionViewItem(), QModelIndex()).height(), 24);
    QTreeWidgetItem* time = Item(dialog, QStringLiteral("Time"));
    QTreeWidgetItem* system = Item(dialog, QStringLiteral("System"));
    struct Case {
        QStyle::State state;
        QRgb fill;
    } cases[] = {{QStyle::State_Selected, qRgb(0x7E, 0xB3, 0xEF)},
                 {QStyle::State_MouseOver, qRgb(0xBD, 0xDC, 0xFF)},
                 {QStyle::State_Selected | QStyle::State_MouseOver, qRgb(0x7E, 0xB3, 0xEF)},
                 {QStyle::State_None, qRgb(0xFF, 0xFF, 0xFF)}};
    for (const Case& c : cases) {
        const QImage row = PaintTreeRow(*delegate, tree, time, c.state);
        // The fill reaches 72 pixels left of the text, no further.
        EXPECT_EQ(row.pixel(10, 12), c.fill) << int(c.state);
        EXPECT_EQ(row.pixel(250, 2), c.fill) << int(c.state);
        EXPECT_EQ(row.pixel(5, 12), qRgb(0, 0, 0));
    }
    // A page row has no icon; a group row has one left of its text, which changes with folding.
    const QRect iconArea(55, 0, 20, 24);
    const auto plain = [&](const QImage& image) {
        for (int y = iconArea.top(); y <= iconArea.bottom(); ++y) {
            for (int x = iconArea.left(); x <= iconArea.right(); ++x) {
                if (image.pixel(x, y) != qRgb(0xFF, 0xFF, 0xFF)) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(plain(PaintTreeRow(*delegate, tree, time, QStyle::State_None)));
    const QImage open = PaintTreeRow(*delegate, tree, system, QStyle::State_None);
    EXPECT_FALSE(plain(open));
    system->setExpanded(false);
    const QImage folded = PaintTreeRow(*delegate, tree, system, QStyle::State_None);
    EXPECT_FALSE(plain(folded));
    EXPECT_NE(open.copy(iconArea), folded.copy(iconArea));
    system->setExpanded(true);
    EXPECT_EQ(PaintTreeRow(*delegate, tree, system, QStyle::State_None).copy(iconArea), open.copy(iconArea));
}

TEST_F(DevStoreConfigTest, RestartTellsTheRefusal)
{
    DevStoreConfigDevWidget page;
    page.SetDevice(m_nStore, 1);
    EXPECT_TRUE(page.isEnabled());
    Invoke(&page, "on_btnRestart_clicked");
    // Stop and start both answer 4: the refusal, not "Service restarted.".
    EXPECT_EQ(Messages(), QStringList{Notice(4)});
    page.SetDevice(m_nStore, 0);
    EXPECT_FALSE(page.isEnabled());
}

TEST_F(DevStoreConfigTest, TimeServerCheckedBeforeTheCall)
{
    DevStoreConfigTimeWidget page;
    page.SetDevice(m_nStore, 1);
    // The service gives no setting: disabled.
    EXPECT_FALSE(page.isEnabled());
    auto* check = page.findChild<QCheckBox*>(QStringLiteral("oDevStoConNtpCheck"));
    auto* server = page.findChild<QLineEdit*>(QStringLiteral("oDevStoConNtpEdit"));
    ASSERT_NE(check, nullptr);
    ASSERT_NE(server, nullptr);
    check->setChecked(true);
    server->clear();
    Invoke(&page, "on_oDevStoConNtpBtn_clicked");
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0:The server IP/domain cannot be empty.")});
    ClearMessages();
    // Off: sent with the empty server, and the service's answer told.
    check->setChecked(false);
    Invoke(&page, "on_oDevStoConNtpCheck_clicked");
    EXPECT_FALSE(server->isEnabled());
    Invoke(&page, "on_oDevStoConNtpBtn_clicked");
    EXPECT_EQ(Messages(), QStringList{Notice(4)});
}

TEST_F(DevStoreConfigTest, PasswordChecksAndTheAlwaysSentPassword)
{
    DevStoreConfigUserWidget page;
    page.SetDevice(m_nStore, 0);
    auto* user = page.findChild<QComboBox*>(QStringLiteral("combPublic"));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->count(), 1);
    EXPECT_EQ(user->currentText(), QStringLiteral("operator"));
    page.SetDevice(m_nStore, 1);
    ASSERT_EQ(user->count(), 2);
    EXPECT_EQ(user->itemText(0), QStringLiteral("admin"));
    EXPECT_EQ(user->currentText(), QStringLiteral("admin"));
    auto* password = page.findChild<QLineEdit*>(QStringLiteral("oDevStoConPasEdit"));
    auto* confirm = page.findChild<QLineEdit*>(QStringLiteral("oDevStoConPasSureEdit"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(confirm->echoMode(), QLineEdit::Password);

    const struct {
        const char* password;
        const char* confirm;
        QString message;
    } cases[] = {
        {"Secret1", "secret1", QStringLiteral("0:The passwords entered are not the same. Please enter again.")},
        {"", "", QStringLiteral("0:The admin password must be set.")},
        // The device record's own login password is sent all the same.
        {"sim-pass", "sim-pass", Notice(4)},
        {"Other-1", "Other-1", Notice(4)},
    };
    for (const auto& c : cases) {
        password->setText(QString::fromLatin1(c.password));
        confirm->setText(QString::fromLatin1(c.confirm));
        Invoke(&page, "on_oDevStoConUserBtn_clicked");
        EXPECT_EQ(Messages(), QStringList{c.message}) << c.password;
        ClearMessages();
        EXPECT_EQ(password->text(), QString::fromLatin1(c.password));
    }
    // "operator" with no password goes on to the service.
    user->setCurrentIndex(1);
    password->clear();
    confirm->clear();
    Invoke(&page, "on_oDevStoConUserBtn_clicked");
    EXPECT_EQ(Messages(), QStringList{Notice(4)});
}

TEST_F(DevStoreConfigTest, PortsRefusedLoadDisablesAndApplyClamps)
{
    DevStoreConfigPortWidget page;
    page.SetDevice(m_nStore, 1);
    EXPECT_FALSE(page.isEnabled());
    EXPECT_EQ(Messages(), QStringList{Notice(4)});
    ClearMessages();
    auto* service = page.findChild<QLineEdit*>(QStringLiteral("oDevStoConPortStartEdit"));
    auto* download = page.findChild<QLineEdit*>(QStringLiteral("oDevStoConPortEndEdit"));
    auto* vod = page.findChild<QLineEdit*>(QStringLiteral("oDevStoConDemandEdit"));
    service->setText(QStringLiteral("70000"));
    download->setText(QStringLiteral("80"));
    vod->clear();
    Invoke(&page, "on_oDevStoConPortBtn_clicked");
    EXPECT_EQ(service->text(), QStringLiteral("65535"));
    EXPECT_EQ(download->text(), QStringLiteral("1025"));
    EXPECT_EQ(vod->text(), QStringLiteral("1025"));
    EXPECT_EQ(Messages(), QStringList{Notice(4)});
    // A refused apply keeps the stored ports.
    EXPECT_EQ(page.GetServicePort(), 0);
}

TEST_F(DevStoreConfigTest, DiskPageEmptyWithoutAMessage)
{
    DevStoreConfigDiskWidget page;
    page.SetDevice(m_nStore, 0);
    EXPECT_FALSE(page.isEnabled());
    EXPECT_TRUE(page.GetDisks().isEmpty());
    auto* table = page.findChild<DevDiskTableView*>(QStringLiteral("oStoreDiskTableView"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Total Space(GB)"));
    EXPECT_TRUE(Messages().isEmpty());
    // Apply sends the empty list and tells the answer; a typed amount without a listed row does nothing.
    auto* amount = page.findChild<QLineEdit*>(QStringLiteral("editPublic"));
    ASSERT_NE(amount, nullptr);
    amount->setText(QStringLiteral("5"));
    page.on_lineEditRoom_editingFinished();
    EXPECT_EQ(amount->text(), QStringLiteral("5"));
    page.on_oDevStoDiskBtn_clicked();
    EXPECT_EQ(Messages(), QStringList{Notice(4)});
}

// The disk page with disks to show: a click places the editor, a drag sets the amount, Delete asks
// first, and the reload after it keeps the chosen disk and the pending amounts by disk name.
TEST_F(DevStoreConfigTest, DiskPageFlows)
{
    const CDiskBean sda = MakeDisk("sda", 1000, 300, 200);
    const CDiskBean sdb = MakeDisk("sdb", 500, 500, 0);
    const CDiskBean sdc = MakeDisk("sdc", 2000, 1000, 500);
    int reads = 0;
    DevStoreConfigDiskWidget page;
    page.SetDiskReader([&](int device, std::list<CDiskBean>& disks) {
        EXPECT_EQ(device, m_nStore);
        disks = ++reads == 1 ? std::list<CDiskBean>{sda, sdb, sdc} : std::list<CDiskBean>{sdc, sda, sdb};
        return 0;
    });
    page.resize(520, 400);
    page.show();
    page.SetDevice(m_nStore, 1);
    ASSERT_EQ(page.GetDisks().size(), 3);
    auto* table = page.findChild<DevDiskTableView*>(QStringLiteral("oStoreDiskTableView"));
    QWidget* editor = page.findChild<QWidget*>(QStringLiteral("editWidget"));
    auto* amount = page.findChild<QLineEdit*>(QStringLiteral("editPublic"));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(amount, nullptr);
    EXPECT_FALSE(editor->isVisible());
    const auto editorAt = [&](int row) {
        return QPoint(table->columnViewportPosition(2),
                      table->y() + table->rowViewportPosition(row) + DevStoreConfigDiskWidget::kEditorOffset);
    };

    // A click on the second disk places the editor over its row with allocated + pending.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(1, 1)).center());
    EXPECT_EQ(page.GetSelectedRow(), 1);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->pos(), editorAt(1));
    EXPECT_EQ(amount->text(), QStringLiteral("0"));

    // A drag in the third disk's bar, a quarter of the bar right of its allocated part.
    const int c0 = table->columnWidth(0);
    const int w1 = table->columnWidth(1) - 1;
    const int y = table->visualRect(table->model()->index(2, 1)).center().y();
    const int x = c0 + w1 * (2000 - 1000) / 2000 + w1 / 4;
    int expected = -1;
    ASSERT_TRUE(DiskAmounts::DragPending(sdc, x, c0, w1, &expected));
    ASSERT_GT(expected, 400);
    const auto mouse = [&](QEvent::Type type, int at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPoint(at, y), table->viewport()->mapToGlobal(QPoint(at, y)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &event);
    };
    mouse(QEvent::MouseButtonPress, c0 + 5, Qt::LeftButton);
    mouse(QEvent::MouseMove, x, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, x, Qt::NoButton);
    EXPECT_EQ(page.GetPending(), (QList<int>{0, 0, expected}));
    EXPECT_EQ(page.GetSelectedRow(), 2);
    EXPECT_EQ(editor->pos(), editorAt(2));
    EXPECT_EQ(amount->text(), QString::number(500 + expected));

    // Delete on the first disk asks; "No" changes nothing and sends nothing.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(0, 1)).center());
    ASSERT_EQ(page.GetSelectedRow(), 0);
    QPushButton* remove = Button(editor, QStringLiteral("DeleteBtn"));
    ASSERT_NE(remove, nullptr);
    QString asked;
    AnswerNextModal([&asked](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>())
            asked += label->text();
        ClickCaption(box, QStringLiteral("No"));
    });
    remove->click();
    EXPECT_TRUE(asked.contains(QStringLiteral("Do you want to delete it?"))) << asked.toStdString();
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(Messages().isEmpty());
    // "Yes": the device refuses (4), the page reloads all the same; the disks come back in another
    // order, and the chosen disk and the pending amounts follow their names.
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
    remove->click();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(Messages(), QStringList{Notice(4)});
    EXPECT_EQ(page.GetDisks().at(1).m_strName, "sda");
    EXPECT_EQ(page.GetSelectedRow(), 1);
    EXPECT_EQ(page.GetPending(), (QList<int>{expected, 0, 0}));
    EXPECT_EQ(amount->text(), QStringLiteral("200"));
    EXPECT_EQ(editor->pos(), editorAt(1));
}

TEST_F(DevStoreConfigTest, ChannelPageTellsTheRefusalOnce)
{
    DevStoreConfigChaWidget page;
    page.SetDevice(m_nStore, 1);
    EXPECT_EQ(Messages(), QStringList{Notice(4)});
    EXPECT_TRUE(page.GetChannels().isEmpty());
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("lblStoreInfo"))->text(), QString());
    // Nothing is known to be used on a device whose capacity was not read.
    QProgressBar* bar = page.findChild<QProgressBar*>(QStringLiteral("storeInfoProcessBar"));
    EXPECT_EQ(bar->value(), bar->minimum());
    ClearMessages();
    page.on_oDevStoDiskUseBtn_clicked();
    EXPECT_EQ(Messages(), QStringList{Notice(4)});
    // The Delete button without a chosen row.
    page.OnDeleteClicked();
    EXPECT_FALSE(page.GetDeleteButton()->isVisible());
    EXPECT_EQ(page.GetSelectedRow(), -1);
}

// One row of the disk table painted from lists.
TEST(DiskDistributeDelegate, SegmentsTotalAndArrowInARenderedRow)
{
    QList<CDiskBean> disks;
    CDiskBean disk;
    disk.m_strName = "sda";
    disk.m_nTotal = 1000;
    disk.m_nFree = 300;
    disk.m_nAllocated = 200;
    disks << disk;
    QList<int> pending{100};
    DevDiskTableView view;
    view.SetData(&disks, &pending);
    DiskModel model(nullptr, &disks);
    view.setModel(&model);
    DiskDistributeDelegate* delegate = view.GetDelegate();

    // The bar cell: 200 wide, 50 high.
    QImage image(200, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 50);
        delegate->paint(&painter, option, model.index(0, 1));
    }
    // Rows 18 to 31: unavailable 0..100, allocated 100..140, pre-allocated 140..160, then available.
    EXPECT_EQ(image.pixel(50, 25), qRgb(0xFF, 0, 0));
    EXPECT_EQ(image.pixel(120, 25), qRgb(0, 0, 0xFF));
    EXPECT_EQ(image.pixel(150, 25), qRgb(0, 0xFF, 0));
    EXPECT_EQ(image.pixel(180, 25), qRgb(0xE1, 0xE1, 0xE1));
    EXPECT_EQ(image.pixel(198, 25), qRgb(0xFF, 0xFF, 0xFF));  // the bar stops 3 short of the right
    EXPECT_EQ(image.pixel(120, 10), qRgb(0xFF, 0xFF, 0xFF));  // nothing above the bar but the total
    // The arrow under the end of the pre-allocated part, nowhere else below the bar.
    const auto drawnBelow = [&image](int left, int right) {
        for (int y = 33; y < 50; ++y) {
            for (int x = left; x <= right; ++x) {
                if (image.pixel(x, y) != qRgb(0xFF, 0xFF, 0xFF)) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(drawnBelow(155, 165));
    EXPECT_FALSE(drawnBelow(0, 140));
    // The total sits right-aligned above the bar.
    bool total = false;
    for (int y = 0; y < 18 && !total; ++y) {
        for (int x = 150; x < 200 && !total; ++x) {
            total = image.pixel(x, y) != qRgb(0xFF, 0xFF, 0xFF);
        }
    }
    EXPECT_TRUE(total);
    // A disk of total 0: the background only.
    disks[0].m_nTotal = 0;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 50);
        delegate->paint(&painter, option, model.index(0, 1));
    }
    EXPECT_EQ(image.pixel(1, 25), qRgb(0xE1, 0xE1, 0xE1));
    EXPECT_FALSE(drawnBelow(0, 199));
}

}  // namespace
