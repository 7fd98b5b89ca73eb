// The status table's model, delegate and view, offscreen, over rows the test owns.
#include "gui/common/vy_palette.h"
#include "gui/devices/dev_status_bean.h"
#include "gui/devices/dev_status_table_view.h"
#include "gui/devices/dev_status_view_delegate.h"
#include "gui/devices/encode_dev_status_model_ex.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Model = EncodeDevStatusModelEx;

// Builds a device row named "dev<id>" with address "127.0.30.<id>". It leaves m_nDevRow at its
// default, which the role test expects to mark a device row.
CDevStatusBean Device(int id, int type, int state, bool children)
{
    CDevStatusBean row;
    row.m_oDevice.m_nDevId = id;
    row.m_oDevice.m_nDevType = type;
    row.m_oDevice.m_nState = state;
    row.m_oDevice.m_strName = "dev" + std::to_string(id);
    row.m_oDevice.m_strIp = "127.0.30." + std::to_string(id);
    row.m_bHasChildren = children;
    return row;
}

// Builds a channel row: m_nDevRow 0 marks it as a channel, and the code "<parent>#<number>" is
// what tells two channels of one device apart.
CDevStatusBean Channel(int parent, int number, int online)
{
    CDevStatusBean row;
    row.m_nDevRow = 0;
    row.m_nParentDevId = parent;
    row.m_oCamera.m_strCode = std::to_string(parent) + "#" + std::to_string(number);
    row.m_oCamera.m_strName = "ch" + std::to_string(number);
    row.m_oCamera.m_nOnline = online;
    return row;
}

class StatusTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oRows = {Device(1, 48, 0, true), Channel(1, 1, 1), Channel(1, 2, 0), Device(2, 0, 2004, false),
                   Device(3, 97, 2014, false)};
        m_oRows[0].m_bExpanded = true;
        m_oRows[0].m_oDiskStatus.m_nStatus = 0;
        m_oRows[0].m_oDevice.m_strRealIp = "127.0.0.9";
        m_pView = std::make_unique<DevStatusTableView>();
        // The view has to exist before the model, because the model is given the view as its first
        // argument.
        m_pModel = std::make_unique<Model>(m_pView.get(), &m_oRows);
        m_pView->setModel(m_pModel.get());
        m_pView->setItemDelegate(&m_oDelegate);
        m_pView->resize(900, 300);
        // Every column is set to 140 pixels wide, so a CellPoint offset lands on a known spot in
        // the cell whatever the view's default sizing would be.
        for (int column = 0; column < Model::kColumns; ++column) {
            m_pView->setColumnWidth(column, 140);
        }
    }

    QVariant Data(int row, int column, int role = Qt::DisplayRole) const
    {
        return m_pModel->data(m_pModel->index(row, column), role);
    }

    // Gives a point x pixels to the right of the cell's left edge, at the cell's vertical centre;
    // the press tests use small x values to hit the fold area of column 0.
    QPoint CellPoint(int row, int column, int x) const
    {
        const QRect cell = m_pView->visualRect(m_pModel->index(row, column));
        return QPoint(cell.left() + x, cell.center().y());
    }

    // Members are destroyed in reverse order: the model goes before the view, and the delegate,
    // which QAbstractItemView::setItemDelegate does not take ownership of, outlives the view that
    // uses it.
    QList<CDevStatusBean> m_oRows;
    DevStatusViewDelegate m_oDelegate;
    std::unique_ptr<DevStatusTableView> m_pView;
    std::unique_ptr<Model> m_pModel;
};

}  // namespace

TEST_F(StatusTable, CellsOfDevicesAndChannels)
{
    // The model reports every entry of m_oRows, channels included; which rows are shown is decided
    // by the list itself, not by the model.
    ASSERT_EQ(m_pModel->rowCount(), 5);
    EXPECT_EQ(m_pModel->columnCount(), 6);
    const QStringList headers = {"Name", "Device Type", "IP Address", "Status", "Recording", "Disk Status(Free/Total)"};
    for (int c = 0; c < headers.size(); ++c) {
        EXPECT_EQ(m_pModel->headerData(c, Qt::Horizontal).toString(), headers.at(c));
    }
    // Row 0 shows its real IP and "No disk" for disk status 0, and its recording cell is empty.
    // Channel 1 (flag 1) reads "false" and channel 2 (flag 0) reads "NA". Device 2, in state 2004,
    // is offline and reads "NA", while device 3 in state 2014 is online. Only row 0 has a disk
    // value.
    struct Case {
        int row;
        QVariant name, kind, address, online, recording, disk;
    } const cases[] = {
        {0, "dev1", "NVR", "127.0.0.9", true, "", "No disk"},
        {1, "ch1", "Camera", "", true, "false", QVariant()},
        {2, "ch2", "Camera", "", false, "NA", QVariant()},
        {3, "dev2", "IPC", "127.0.30.2", false, "NA", QVariant()},
        {4, "dev3", "IPC", "127.0.30.3", true, "false", QVariant()},
    };
    for (const Case& c : cases) {
        const QVariant got[] = {Data(c.row, 0), Data(c.row, 1), Data(c.row, 2),
                                Data(c.row, 3), Data(c.row, 4), Data(c.row, 5)};
        const QVariant want[] = {c.name, c.kind, c.address, c.online, c.recording, c.disk};
        for (int column = 0; column < 6; ++column) {
            EXPECT_EQ(got[column], want[column]) << "row " << c.row << " column " << column;
        }
    }
    EXPECT_FALSE(Data(0, 6).isValid());
    EXPECT_FALSE(Data(5, 0).isValid());
    // setData accepts any valid index and reports success, yet leaves the data untouched; only an
    // invalid index is refused.
    EXPECT_TRUE(m_pModel->setData(m_pModel->index(1, 1), "x"));
    EXPECT_EQ(Data(1, 1), QVariant("Camera")) << "setData changes nothing";
    EXPECT_FALSE(m_pModel->setData(QModelIndex(), "x"));
}

TEST_F(StatusTable, FoldStateAndRowKindRoles)
{
    m_oRows[3].m_bHasChildren = true;
    // Fold values: 2 for an expanded device with children (row 0), 1 for a collapsed one (row 3,
    // given children above), and 0 for channels and childless devices.
    const int fold[] = {2, 0, 0, 1, 0};
    const bool device[] = {true, false, false, true, true};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(Data(row, 0, Model::kFoldRole), QVariant(fold[row])) << row;
        EXPECT_EQ(Data(row, 2, Model::kDeviceRowRole), QVariant(device[row])) << row;
        EXPECT_FALSE(Data(row, 1, Model::kFoldRole).isValid()) << "only column 0 carries the fold";
    }
}

TEST_F(StatusTable, ColoursFollowOnlineCurrentAndHoveredRows)
{
    // The current index puts offline channel row 2 in the checked text colour with the selected
    // fill. The hover row is set directly on the model, without any mouse movement, and gives row
    // 3 the hover fill.
    m_pView->setCurrentIndex(m_pModel->index(2, 1));
    m_pModel->SetHoverRow(3);
    struct Case {
        int row;
        QColor text, fill;
    } const cases[] = {
        {0, VyPalette::kDeviceOnlineText, VyPalette::kStatusRow},
        {1, VyPalette::kDeviceOnlineText, VyPalette::kStatusRow},
        {2, VyPalette::kDeviceOfflineCheckedText, VyPalette::kTreeSelected},
        {3, VyPalette::kDeviceOfflineText, VyPalette::kStatusHover},
        {4, VyPalette::kDeviceOnlineText, VyPalette::kStatusRow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Data(c.row, 0, Qt::ForegroundRole).value<QColor>(), c.text) << c.row;
        EXPECT_EQ(Data(c.row, 4, Qt::BackgroundRole).value<QColor>(), c.fill) << c.row;
    }
    // A channel flag other than 1 is offline for the text but online for the colour.
    m_oRows[2].m_oCamera.m_nOnline = 2;
    EXPECT_EQ(Data(2, 0, Qt::ForegroundRole).value<QColor>(), VyPalette::kDeviceOnlineText);
    EXPECT_EQ(Data(2, 3), QVariant(false));
}

TEST_F(StatusTable, StatusCellsGetTheirWordsAndIcons)
{
    struct Case {
        int column;
        QVariant display;
        const char* text;
        const char* icon;
    } const cases[] = {
        {3, true, "Online", ":/png/online.png"},
        {3, false, "Offline", ":/png/offline.png"},
        {4, "true", "Yes", ":/png/recording.png"},
        {4, "false", "No", ":/png/not_recording.png"},
        {4, "NA", "--", ":/png/not_recording.png"},
        {4, "", "", ""},
        {5, "Normal(1GB/2GB)", "Normal(1GB/2GB)", ""},
        {5, "--", "--", ""},
        {5, QVariant(), "", ""},
    };
    for (const Case& c : cases) {
        QString text;
        QString icon;
        // StatusCell is static: it maps a column and its display value to the painted word and an
        // icon resource path. Column 4's empty value (recorder rows) gets neither a word nor an
        // icon, and column 5 text passes through unchanged.
        DevStatusViewDelegate::StatusCell(c.column, c.display, text, icon);
        EXPECT_EQ(text.toStdString(), c.text) << c.column << " " << c.display.toString().toStdString();
        EXPECT_EQ(icon.toStdString(), c.icon) << c.column << " " << c.display.toString().toStdString();
        // An empty icon path means no icon. Every named one must load from the resources, so a
        // wrong path fails here.
        if (*c.icon != '\0') {
            EXPECT_FALSE(QPixmap(QString::fromLatin1(c.icon)).isNull()) << c.icon;
        }
    }
}

TEST_F(StatusTable, DelegatePaintsTheRowsFillAndSizesTheFirstRow)
{
    m_pView->show();
    m_pView->setCurrentIndex(m_pModel->index(1, 1));
    // The viewport is grabbed after show() and after setting the current row. Column 2 of a
    // channel row paints only its fill, so a pixel near the right edge shows the selection colour.
    // Row 3 has no selection, so its bottom edge shows the grid line colour.
    const QImage picture = m_pView->viewport()->grab().toImage();
    const QRect current = m_pView->visualRect(m_pModel->index(1, 2));
    const QRect plain = m_pView->visualRect(m_pModel->index(3, 2));
    // The address column is empty on a channel row: only the fill shows there.
    EXPECT_EQ(QColor(picture.pixel(current.right() - 4, current.center().y())), VyPalette::kTreeSelected);
    EXPECT_EQ(QColor(picture.pixel(plain.right() - 2, plain.bottom())), VyPalette::kGridLine);

    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 80, 31);
    // Width comes from the option rect. Device row 0 is given a height of 24 whatever the rect's
    // height, while channel row 2 keeps the 31 it was given.
    EXPECT_EQ(m_oDelegate.sizeHint(option, m_pModel->index(0, 1)), QSize(80, 24));
    EXPECT_EQ(m_oDelegate.sizeHint(option, m_pModel->index(2, 1)), QSize(80, 31));
}

TEST_F(StatusTable, PressOnTheFoldAreaReportsTheRowWithEitherButton)
{
    m_pView->show();
    QSignalSpy expand(m_pView.get(), &DevStatusTableView::expand_row);
    // Presses at x 5 and x 19 count, while the press at x 20 below does not, so the fold area
    // covers the first 20 pixels of column 0. Either the left or the right button reports it.
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, CellPoint(3, 0, 5));
    QTest::mousePress(m_pView->viewport(), Qt::RightButton, {}, CellPoint(0, 0, 19));
    // A channel row has no fold mark, but the press is reported all the same.
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, CellPoint(1, 0, 2));
    // Beside the fold area, in another column, and with the middle button: nothing.
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, CellPoint(3, 0, 20));
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, {}, CellPoint(3, 1, 5));
    QTest::mousePress(m_pView->viewport(), Qt::MiddleButton, {}, CellPoint(4, 0, 5));
    // The reports come in press order, one per counted press: rows 3, 0 and 1. The middle-button
    // press and the press in column 1 add none.
    ASSERT_EQ(expand.count(), 3);
    EXPECT_EQ(expand.at(0).at(0).toInt(), 3);
    EXPECT_EQ(expand.at(1).at(0).toInt(), 0);
    EXPECT_EQ(expand.at(2).at(0).toInt(), 1);
}

TEST_F(StatusTable, PressBelowTheRowsDropsTheCurrentRowButKeepsTheSelection)
{
    m_pView->show();
    // Clicking makes row 4 current and selected; that selection is saved as the reference the
    // presses below must leave unchanged.
    QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, {}, CellPoint(4, 2, 10));
    ASSERT_EQ(m_pView->currentIndex().row(), 4);
    const QModelIndexList selected = m_pView->selectionModel()->selectedRows();
    const QRect last = m_pView->visualRect(m_pModel->index(4, 2));
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // The current index is restored before each button, so the left and the right press both
        // start from the same state.
        m_pView->setCurrentIndex(m_pModel->index(4, 2));
        QTest::mousePress(m_pView->viewport(), button, {}, QPoint(last.center().x(), last.bottom() + 30));
        EXPECT_FALSE(m_pView->currentIndex().isValid()) << button;
        EXPECT_EQ(m_pView->selectionModel()->selectedRows(), selected) << button;
    }
}
