// The encoding-device table: state texts and colours, the shown address, and the checks kept by
// device id through sorting, reloads, filters and the check column's header.
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_palette.h"
#include "gui/devices/encode_dev_model_ex.h"
#include "records/api_data_device.h"
#include "support/vym_gui_env.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Drives EncodeDevModelEx over a device list the fixture owns, with a TableViewEx showing it.
class EncodeDevModelTest : public GuiTest
{
protected:
    // No service is started; the model reads only m_devices.
    bool StartsService() const override { return false; }

    void SetUp() override
    {
        GuiTest::SetUp();
        m_view = std::make_unique<TableViewEx>();
        // The model keeps a pointer to m_devices, so each change to the list needs RefreshList
        // before the model shows it.
        m_model = std::make_unique<EncodeDevModelEx>(m_view.get(), &m_devices);
        m_view->setModel(m_model.get());
    }
    void TearDown() override
    {
        // The view is reset before the model it shows.
        m_view.reset();
        m_model.reset();
        GuiTest::TearDown();
    }

    static CDeviceBean Device(int id, const char* name, const char* ip, int state)
    {
        CDeviceBean device;
        device.m_nDevId = id;
        device.m_strName = name;
        device.m_strIp = ip;
        device.m_nState = state;
        return device;
    }

    // As the page reloads: fresh records under the given ids.
    void Reload(const QList<int>& ids)
    {
        m_devices.clear();
        for (const int id : ids) {
            m_devices.append(Device(id, QByteArray::number(id).prepend("cam").constData(),
                                    QByteArray("10.0.0.").append(QByteArray::number(id)).constData(), 0));
        }
        m_model->RefreshList();
    }
    // Returns -1 when the id is not listed; SetChecked's index is then invalid and its ASSERT
    // fails.
    int RowOf(int id) const
    {
        for (int row = 0; row < m_devices.size(); ++row) {
            if (m_devices.at(row).m_nDevId == id) {
                return row;
            }
        }
        return -1;
    }
    void SetChecked(int id, bool checked)
    {
        // Sets the check through CheckStateRole on column 0, the check column.
        ASSERT_TRUE(
            m_model->setData(m_model->index(RowOf(id), 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }
    // The ids the check column shows checked, in row order.
    QList<int> ShownChecked() const
    {
        QList<int> ids;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_model->data(m_model->index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked) {
                // Reads m_devices at the same row, so it takes the model's rows to follow the
                // list's order.
                ids.append(m_devices.at(row).m_nDevId);
            }
        }
        return ids;
    }

    // Owned here and shared with the model by pointer.
    QList<CDeviceBean> m_devices;
    std::unique_ptr<TableViewEx> m_view;
    std::unique_ptr<EncodeDevModelEx> m_model;
};

}  // namespace

TEST_F(EncodeDevModelTest, RowsShowStateTextsColoursAndTheResolvedAddressFirst)
{
    // The inline text for 2001 is read from TxtErrCode, so the expected state text follows
    // whatever that table holds.
    const QString refused = TxtErrCode::GetInstance()->GetInlineText(2001);
    const struct {
        int state;
        bool checked;
        const char* ip;
        // When non-empty, it replaces ip in the address column, as the first case shows with
        // 127.0.0.9.
        const char* resolved;
        QString stateText;
        QString address;
        // Only an offline checked row gets a colour of its own; online rows keep one colour
        // whether checked or not.
        QColor colour;
    } cases[] = {
        {0, false, "cam.example.lan", "127.0.0.9", QStringLiteral("Online"), QStringLiteral("127.0.0.9"),
         VyPalette::kDeviceOnlineText},
        {0, true, "127.0.0.5", "", QStringLiteral("Online"), QStringLiteral("127.0.0.5"), VyPalette::kDeviceOnlineText},
        {2014, false, "127.0.0.6", "", QStringLiteral("Online(server mode)"), QStringLiteral("127.0.0.6"),
         VyPalette::kDeviceOnlineText},
        {2001, false, "dvr.example.lan", "", QStringLiteral("Offline(%1)").arg(refused),
         QStringLiteral("dvr.example.lan"), VyPalette::kDeviceOfflineText},
        {2001, true, "127.0.0.7", "", QStringLiteral("Offline(%1)").arg(refused), QStringLiteral("127.0.0.7"),
         VyPalette::kDeviceOfflineCheckedText},
    };
    // The inline text is set inside "Offline(...)", so it must end without a period and start in
    // lower case.
    EXPECT_FALSE(refused.endsWith(QLatin1Char('.')));
    EXPECT_TRUE(refused.at(0).isLower());
    int id = 1;
    for (const auto& c : cases) {
        CDeviceBean device = Device(id, "Gate", c.ip, c.state);
        device.m_strRealIp = c.resolved;
        device.m_strModel = "M1";
        device.m_strDevConfig = "4CH";
        device.m_strVersion = "V2";
        m_devices = {device};
        m_model->RefreshList();
        // Clears the kept checks so each case starts unchecked.
        m_model->Checked().Clear();
        if (c.checked) {
            SetChecked(id, true);
        }
        const auto cell = [&](int column, int role = Qt::DisplayRole) { return m_model->index(0, column).data(role); };
        // The check column has no display text.
        EXPECT_EQ(cell(0).toString(), QString()) << c.state;
        EXPECT_EQ(cell(1).toString(), QStringLiteral("Gate"));
        EXPECT_EQ(cell(2).toString(), c.address) << c.state;
        EXPECT_EQ(cell(3).toString(), c.stateText) << c.state;
        EXPECT_EQ(cell(4).toString(), QStringLiteral("M1"));
        EXPECT_EQ(cell(5).toString(), QStringLiteral("4CH"));
        EXPECT_EQ(cell(6).toString(), QStringLiteral("V2"));
        // Column 7 is past the last of the seven columns, so it gives no data.
        EXPECT_FALSE(cell(7).isValid());
        // Every column of the row shares one foreground colour.
        for (int column = 0; column < 7; ++column) {
            EXPECT_EQ(cell(column, Qt::ForegroundRole).value<QColor>(), c.colour) << c.state << " " << column;
        }
        ++id;
    }
    // Row 3 is past the only row.
    EXPECT_FALSE(m_model->index(3, 1).data().isValid());
    EXPECT_EQ(m_model->columnCount(), 7);
    // The check column's header is the square-root sign U+221A.
    EXPECT_EQ(m_model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("\u221A"));
    EXPECT_EQ(m_model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("IP Address"));
    EXPECT_EQ(m_model->GetIpColumn(), 2);
}

TEST_F(EncodeDevModelTest, ChecksFollowTheDeviceThroughSortReloadFilterAndTheHeader)
{
    // Each step acts on the state the earlier steps left, so the order matters.
    const struct {
        const char* what;
        std::function<void()> act;
        QList<int> checked;  // in row order
    } steps[] = {
        {"three devices",
         [&] {
             Reload({3, 1, 2});
         },
         {}},
        {"check 1", [&] { SetChecked(1, true); }, {1}},
        {"sort by address moves the check with the device", [&] { m_model->sort(2, Qt::AscendingOrder); }, {1}},
        {"a reload with fresh records keeps it",
         [&] {
             // Checks are kept by device id, not by record or row, so fresh records for id 1 keep
             // its check.
             Reload({2, 1, 3});
         },
         {1}},
        {"checked twice, unchecked once",
         [&] {
             SetChecked(3, true);
             SetChecked(3, true);
             // Checking twice and unchecking once leaves 3 unchecked: the kept set holds each id
             // at most once.
             SetChecked(3, false);
         },
         {1}},
        {"check 2 and 3",
         [&] {
             SetChecked(2, true);
             SetChecked(3, true);
         },
         {1, 2, 3}},
        {"3 gone after a reload",
         [&] {
             // An id missing from a reload is dropped from the kept set.
             Reload({1, 2});
         },
         {1, 2}},
        {"3 back: not checked again",
         [&] {
             Reload({1, 2, 3});
         },
         {1, 2}},
        {"header with all rows shown and not all checked: all", [&] { m_model->ToggleAllChecked(); }, {1, 2, 3}},
        {"header with all checked: none", [&] { m_model->ToggleAllChecked(); }, {}},
        {"filter to 2, header: only 2",
         [&] {
             // Only cam2's row is shown; the header then acts on the shown rows only.
             m_model->Filter(QStringLiteral("cam2"));
             m_model->ToggleAllChecked();
         },
         {2}},
        {"header again while every shown row is checked: none", [&] { m_model->ToggleAllChecked(); }, {}},
        {"check 1 (hidden), header: the shown row only",
         [&] {
             // Row 1 is checked while hidden; the header then leaves exactly the shown row
             // checked, so 1 loses its check.
             SetChecked(1, true);
             m_model->ToggleAllChecked();
         },
         {2}},
    };
    for (const auto& s : steps) {
        s.act();
        // ShownChecked gives row order; the kept ids have no pinned order, so they are compared
        // sorted.
        EXPECT_EQ(ShownChecked(), s.checked) << s.what;
        QList<int> kept = m_model->Checked().Ids();
        std::sort(kept.begin(), kept.end());
        QList<int> expected = s.checked;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kept, expected) << s.what;
    }
    // An invalid index is refused.
    EXPECT_FALSE(m_model->setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
    // This model accepts an edit-role write on column 3.
    EXPECT_TRUE(m_model->setData(m_model->index(0, 3), QStringLiteral("x"), Qt::EditRole));
}
