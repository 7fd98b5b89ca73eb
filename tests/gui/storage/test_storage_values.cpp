// The storage pages' rules apart from the widgets: the editors' first empty field and saved port,
// the disk page's amounts and bar, the channel page's capacity line and used share, and the texts of
// the three table models.
#include "gui/storage/chn_capacity.h"
#include "gui/storage/chn_model.h"
#include "gui/storage/disk_amounts.h"
#include "gui/storage/media_dev_model_ex.h"
#include "gui/storage/storage_edit_rules.h"
#include "gui/storage/store_dev_model_ex.h"
#include "storage_test_env.h"

#include <gtest/gtest.h>

#include <QColor>

#include <limits>
#include <string>
#include <vector>

namespace {

// Only the four fields the channel model shows are set; everything else keeps its default value.
CVyRChnBean Channel(const std::string& address, int stream, int policy, int allocated)
{
    CVyRChnBean channel;
    channel.m_strIp = address;
    channel.m_nStreamType = stream;
    channel.m_nFullPolicy = policy;
    channel.m_nAllocated = allocated;
    return channel;
}

TEST(StorageEditRules, FirstEmptyFieldInOrder)
{
    // The empty QString stands for an unfilled field in the cases below.
    const QString none;
    const QString user = QStringLiteral("admin");
    struct Case {
        QString name, address;
        const QString* user;
        StorageEditRules::Check expected;
    } cases[] = {
        {none, none, &none, StorageEditRules::kNoName},
        {QStringLiteral("a"), none, &none, StorageEditRules::kNoAddress},
        {QStringLiteral("a"), QStringLiteral("127.0.0.1"), &none, StorageEditRules::kNoUser},
        {QStringLiteral("a"), QStringLiteral("127.0.0.1"), &user, StorageEditRules::kOk},
        // A media server asks for no user.
        {QStringLiteral("a"), QStringLiteral("127.0.0.1"), nullptr, StorageEditRules::kOk},
        // A blank is not empty.
        {QStringLiteral(" "), QStringLiteral(" "), &user, StorageEditRules::kOk},
    };
    // Fields are checked in the order name, address, user, so the first empty one is reported; a
    // null user pointer means no user is required.
    for (const Case& c : cases) {
        // The name is streamed so a failing case can be identified.
        EXPECT_EQ(StorageEditRules::FirstEmpty(c.name, c.address, c.user), c.expected) << c.name.toStdString();
    }
}

// The port text is parsed and held inside [minimum, 65535]. For example, "80" on a storage device
// gives 1025. Empty text gives the minimum, and a number too long for any integer gives 65535.
TEST(StorageEditRules, PortSavedInsideTheFieldsRange)
{
    struct Case {
        const char* text;
        int minimum;
        int expected;
    } cases[] = {
        {"80", StorageEditRules::kStoragePortMin, 1025},
        {"70000", StorageEditRules::kStoragePortMin, 65535},
        {"", StorageEditRules::kStoragePortMin, 1025},
        {"28000", StorageEditRules::kStoragePortMin, 28000},
        {"0", StorageEditRules::kMediaPortMin, 1},
        {"70000", StorageEditRules::kMediaPortMin, 65535},
        {"", StorageEditRules::kMediaPortMin, 1},
        {"8000", StorageEditRules::kMediaPortMin, 8000},
        {"99999999999999999999", StorageEditRules::kMediaPortMin, 65535},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorageEditRules::ClampPort(QString::fromLatin1(c.text), c.minimum), c.expected) << c.text;
    }
}

TEST(DiskAmounts, TypedAmountStaysBetweenAllocatedAndAllocatedPlusFree)
{
    // MakeDisk takes total, free and allocated; here that leaves 1000 - 300 - 200 = 500
    // unavailable.
    const CDiskBean disk = MakeDisk("sda", 1000, 300, 200);
    struct Case {
        qint64 typed;
        qint64 shown;
        int pending;
    } cases[] = {{0, 200, 0},     {199, 200, 0},   {200, 200, 0},     {350, 350, 150},
                 {500, 500, 300}, {501, 500, 300}, {65535, 500, 300}, {-5, 200, 0}};
    for (const Case& c : cases) {
        // The typed amount is held within [allocated, allocated + free] = [200, 500]. For example,
        // 350 is kept and -5 becomes 200.
        EXPECT_EQ(DiskAmounts::ClampTyped(disk, c.typed), c.shown) << c.typed;
        // The pending amount is what was shown minus the allocated 200, so a typed 350 gives 150
        // and anything at or below 200 gives 0.
        EXPECT_EQ(DiskAmounts::PendingOfTyped(disk, c.typed), c.pending) << c.typed;
    }
}

TEST(DiskAmounts, DragAmountFromTheEndOfTheAllocatedPart)
{
    // Bar 40 + 0..99: the allocated part ends at 40 + trunc(99 * 700 / 1000) = 109.
    const CDiskBean disk = MakeDisk("sda", 1000, 300, 200);
    struct Case {
        int x;
        bool taken;
        int pending;
    } cases[] = {
        {30, false, 7},    // left of the bar's start: the amount stays
        {109, false, 7},   // at the end of the allocated part: stays
        {110, true, 10},   // trunc(1 / 99 * 1000)
        {120, true, 111},  // trunc(11 / 99 * 1000)
        // trunc(30 / 99 * 1000) = 303 passes free by the truncations: never more than free.
        {139, true, 300},
        {400, true, 300},
    };
    for (const Case& c : cases) {
        // The pending value is reset to 7 for each case, so a drag that is not taken leaves a
        // visible 7.
        int pending = 7;
        // The arguments are x, the bar's start 40, its width 99 and the pending value to write.
        // The result says whether the drag was taken.
        EXPECT_EQ(DiskAmounts::DragPending(disk, c.x, 40, 99, &pending), c.taken) << c.x;
        EXPECT_EQ(pending, c.pending) << c.x;
    }
    // A disk of total 0 ignores drags; so does a bar without width.
    int pending = 7;
    // A zero-size disk is rejected before any division by its total.
    EXPECT_FALSE(DiskAmounts::DragPending(MakeDisk("empty", 0, 0, 0), 100, 40, 99, &pending));
    EXPECT_FALSE(DiskAmounts::DragPending(disk, 100, 40, 0, &pending));
    // Neither rejected drag wrote to pending.
    EXPECT_EQ(pending, 7);
}

TEST(DiskAmounts, BarWidthsAndEmptyBarOfAZeroDisk)
{
    // 100 wide: unavailable 500 GB, allocated 200, pending 150 of 1000.
    const DiskAmounts::Bar bar = DiskAmounts::BarOf(MakeDisk("sda", 1000, 300, 200), 150, 100);
    EXPECT_FALSE(bar.empty);
    EXPECT_EQ(bar.unavailable, 50);
    EXPECT_EQ(bar.allocated, 20);
    EXPECT_EQ(bar.pending, 15);
    // Truncated, never rounded up.
    const DiskAmounts::Bar odd = DiskAmounts::BarOf(MakeDisk("sdb", 3, 1, 1), 1, 100);
    EXPECT_EQ(odd.unavailable, 33);
    EXPECT_EQ(odd.allocated, 33);
    EXPECT_EQ(odd.pending, 33);
    // A disk with total 0 is marked empty and every width is 0.
    const DiskAmounts::Bar none = DiskAmounts::BarOf(MakeDisk("zero", 0, 0, 0), 0, 100);
    EXPECT_TRUE(none.empty);
    EXPECT_EQ(none.unavailable + none.allocated + none.pending, 0);
}

TEST(DiskAmounts, ApplyListAddsEachPendingAmount)
{
    const QList<CDiskBean> disks{MakeDisk("sda", 1000, 300, 200), MakeDisk("sdb", 500, 500, 0)};
    // Pending amounts pair with disks by position and are added to their allocated amount. For
    // example, sda's 200 + 150 = 350, while sdb with 0 pending is sent unchanged. The result is a
    // std::list.
    const std::list<CDiskBean> sent = DiskAmounts::ApplyList(disks, {150, 0});
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent.front(), MakeDisk("sda", 1000, 300, 350));
    EXPECT_EQ(sent.back(), MakeDisk("sdb", 500, 500, 0));
    // Two empty inputs give an empty list.
    EXPECT_TRUE(DiskAmounts::ApplyList({}, {}).empty());
}

TEST(DiskAmounts, KeptAmountsFollowTheirDiskByName)
{
    const QList<CDiskBean> before{MakeDisk("sda", 1000, 300, 200), MakeDisk("sdb", 500, 500, 0),
                                  MakeDisk("sdc", 100, 100, 0)};
    const QList<int> pending{100, 40, 60};
    // After the reload sda is gone, sdc comes first and has less free space, sdd is new.
    const QList<CDiskBean> after{MakeDisk("sdc", 100, 50, 50), MakeDisk("sdb", 500, 500, 0),
                                 MakeDisk("sdd", 10, 10, 0)};
    // The result follows the order of the reloaded list and matches disks by name. sdc's 60 is cut
    // to its new free space of 50, sdb keeps 40, the new sdd gets 0, and sda's 100 is dropped.
    EXPECT_EQ(DiskAmounts::KeptPending(before, pending, after), (QList<int>{50, 40, 0}));
    // An empty reload gives no amounts, whatever was pending before.
    EXPECT_TRUE(DiskAmounts::KeptPending(before, pending, {}).isEmpty());
}

TEST(ChnCapacity, LineAndUsedShare)
{
    // The line is the first number, then the second, each followed by G and separated by a slash.
    EXPECT_EQ(ChnCapacity::Line(500, 120), QStringLiteral("500G/120G"));
    EXPECT_EQ(ChnCapacity::Line(0, 0), QStringLiteral("0G/0G"));
    struct Case {
        std::uint32_t total, free;
        int share;
    } cases[] = {{500, 120, 76},
                 {500, 500, 0},
                 {500, 0, 100},
                 {0, 100, 0},
                 {100, 300, 0},
                 {3, 2, 33},
                 {std::numeric_limits<std::uint32_t>::max(), 0, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChnCapacity::UsedShare(c.total, c.free), c.share) << c.total << "/" << c.free;
    }
    // A positive second argument is added, a negative one is ignored, and a sum past the uint32
    // maximum stops at that maximum.
    EXPECT_EQ(ChnCapacity::Returned(120, 30), 150U);
    EXPECT_EQ(ChnCapacity::Returned(120, -30), 120U);
    EXPECT_EQ(ChnCapacity::Returned(std::numeric_limits<std::uint32_t>::max() - 1, 30),
              std::numeric_limits<std::uint32_t>::max());
}

TEST(ChnModel, CellTexts)
{
    // The five channels cover every stream type and full policy tested below, including the
    // out-of-range stream 3 and policy -1.
    QList<CVyRChnBean> channels{Channel("127.0.0.5", 0, 0, 120), Channel("127.0.0.6", 1, 3, 0),
                                Channel("127.0.0.7", 2, 1, 7), Channel("127.0.0.8", 255, -1, 8),
                                Channel("127.0.0.9", 3, 0, 9)};
    ChnModel model(nullptr, &channels);
    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("HDD Full"));
    // Columns are address, stream, allocated and full policy. Stream 3 has no name and is shown as
    // an empty string, while 255 reads Auto. Policy 0 reads Stop and every other value tested
    // reads Overwrite.
    const QStringList expected[] = {{"127.0.0.5", "Main Stream", "120", "Stop"},
                                    {"127.0.0.6", "Sub Stream", "0", "Overwrite"},
                                    {"127.0.0.7", "Third Stream", "7", "Overwrite"},
                                    {"127.0.0.8", "Auto", "8", "Overwrite"},
                                    {"127.0.0.9", "", "9", "Stop"}};
    for (int row = 0; row < 5; ++row) {
        QStringList texts;
        for (int column = 0; column < 4; ++column) {
            texts << model.data(model.index(row, column)).toString();
        }
        EXPECT_EQ(texts, expected[row]) << row;
    }
    // Row 9 is beyond the five rows, so no data comes back.
    EXPECT_FALSE(model.data(model.index(9, 0)).isValid());
    // Sorting by address orders the channel list itself.
    channels.swapItemsAt(0, 4);
    model.sort(ChnModel::kAddressColumn, Qt::AscendingOrder);
    EXPECT_EQ(channels.first().m_strIp, "127.0.0.5");
    EXPECT_EQ(channels.last().m_strIp, "127.0.0.9");
}

TEST(StoreDevModelEx, TextsColoursAndChecks)
{
    QList<StoreDevItem> rows;
    StoreDevItem online;
    online.id = 3;
    online.name = "Store A";
    online.address = "127.0.40.1";
    // The rows are copied from this one, so only the fields set after each copy differ.
    online.state = 0;
    online.freeSpace = 0;
    online.serviceStatus = StoreDevItem::kUnavailable;
    StoreDevItem offline = online;
    offline.id = 4;
    offline.state = 5003;
    offline.serviceStatus = 9;
    StoreDevItem serverMode = online;
    serverMode.id = 5;
    serverMode.state = 2014;
    serverMode.freeSpace = -1;
    serverMode.serviceStatus = StoreDevItem::kStarted;
    rows << online << offline << serverMode;
    StoreDevModelEx model(nullptr, &rows);
    ASSERT_EQ(model.columnCount(), 6);
    // State 0 and state 2014 both read Online, while 5003 reads Offline followed by a bracketed
    // detail.
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("Online"));
    EXPECT_TRUE(model.data(model.index(1, 3)).toString().startsWith(QStringLiteral("Offline(")));
    EXPECT_EQ(model.data(model.index(2, 3)).toString(), QStringLiteral("Online"));
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), QStringLiteral("0"));
    // A free space of -1 is shown as 4294967295, its unsigned 32-bit value.
    EXPECT_EQ(model.data(model.index(2, 4)).toString(), QStringLiteral("4294967295"));
    EXPECT_EQ(model.data(model.index(0, 5)).toString(), QStringLiteral("Unavailable"));
    // An unknown service status such as 9 gives an empty text.
    EXPECT_EQ(model.data(model.index(1, 5)).toString(), QString());
    EXPECT_EQ(model.data(model.index(2, 5)).toString(), QStringLiteral("Started"));
    EXPECT_EQ(StoreDevModelEx::ServiceText(1), QStringLiteral("Stopped"));
    // An online row's text is dark grey, and an unchecked offline row's is light grey.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(0x2D, 0x2D, 0x2D));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(0xAF, 0xAF, 0xAF));
    // Checking the offline row is accepted and changes its text colour to a third grey.
    EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(0xC8, 0xC8, 0xC8));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    // An invalid index refuses the check.
    EXPECT_FALSE(model.setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("\u221A"));
}

TEST(MediaDevModelEx, ShownAddressPortAndColours)
{
    CDeviceBean server;
    server.m_nDevId = 9;
    server.m_strName = "Media";
    server.m_strIp = "media.local";
    server.m_nPort = 29000;
    server.m_nState = 0;
    CDeviceBean resolved = server;
    resolved.m_nDevId = 10;
    // When a resolved address is set, the address column shows it in place of the configured name.
    resolved.m_strRealIp = "127.0.50.2";
    resolved.m_nState = 104;
    QList<CDeviceBean> devices{server, resolved};
    MediaDevModelEx model(nullptr, &devices);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("media.local"));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("127.0.50.2"));
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("29000"));
    // State 104 gets the same light grey text as an offline storage row.
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(0xAF, 0xAF, 0xAF));
    // Column 4 is past the model's four columns, so no data comes back.
    EXPECT_FALSE(model.data(model.index(0, 4)).isValid());
}

}  // namespace
