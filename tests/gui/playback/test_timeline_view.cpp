// The timeline view and the record and snapshot models, on the real service.
#include "gui/playback/timeline_view.h"

#include "gui/common/pop_msg.h"
#include "gui/common/table_view_ex.h"
#include "gui/playback/file_item_bean.h"
#include "gui/playback/play_back_snap_model_ex.h"
#include "gui/playback/record_result_model.h"
#include "gui/playback/time_line_view_header.h"
#include "support/vym_gui_env.h"
#include "util/api_util.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>
#include <memory>

namespace {

// Reaches a row past the list, which the model's own index() never hands out.
class SnapProbe : public PlayBackSnapModelEx
{
public:
    using PlayBackSnapModelEx::createIndex;
    using PlayBackSnapModelEx::PlayBackSnapModelEx;
};

// All 64 bits set. The rows filled with it have no camera, and a default CFileItemBean carries
// this same id, as the last test checks.
constexpr VY_ULONGLONG kNoCamera = ~0ULL;
// 5 in the high 32 bits and 7 in the low. Only row kCameraRow (3) holds it, so that row is the
// only one whose bar press asks to play a camera.
constexpr VY_ULONGLONG kCamera = (5ULL << 32) | 7;
constexpr int kCameraRow = 3;
// The pop-up text that a press on a camera-less bar adds. MessagesSaying counts it.
const char kNoRecording[] = "No recording after the time.";

// Builds a 16-row timeline. The model holds the record map and the three lists by pointer, so
// these members must stay alive as long as m_pModel and m_pView.
class TimelineViewTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Sixteen rows, matching the row count checked later. Every play time and download begin
        // starts at -1.
        for (int i = 0; i < 16; ++i) {
            m_lstCameras << (i == kCameraRow ? kCamera : kNoCamera);
            m_lstPlayTimes << -1;
            m_lstDownloadBegins << -1;
        }
        m_pMain = std::make_unique<QWidget>();
        // Pop-up messages are collected against this widget so that MessagesSaying can count them.
        RegisterPopInfo(m_pMain.get());
        m_pView = std::make_unique<TimelineView>(nullptr);
        m_pModel = std::make_unique<RecordResultModel>(m_pView.get(), &m_oRecords, &m_lstCameras, &m_lstPlayTimes,
                                                       &m_lstDownloadBegins);
        m_pView->setModel(m_pModel.get());
        // Column 1 stretches over whatever the fixed 100 px label column and 20 px end column
        // leave of the width, so the bar column takes the rest.
        QHeaderView* header = m_pView->horizontalHeader();
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->setSectionResizeMode(1, QHeaderView::Stretch);
        header->setSectionResizeMode(2, QHeaderView::Fixed);
        header->resizeSection(0, 100);
        header->resizeSection(2, 20);
        // Tall enough for all 16 rows plus the ruler header and a small margin, so no row scrolls
        // out and every CellCentre lands inside the viewport.
        m_pView->resize(1120, 16 * TimelineView::kRowHeight + TimeLineViewHeader::kHeight + 4);
        m_pView->show();
        // A fixed zoom level, so every test starts with the same ruler scale.
        Ruler()->SetZoomLevel(10);
    }

    void TearDown() override
    {
        // The view goes before the model it shows, and both go before the main widget.
        m_pView.reset();
        m_pModel.reset();
        m_pMain.reset();
        GuiTest::TearDown();
    }

    TimeLineViewHeader* Ruler() const { return m_pView->GetHeader(); }

    // The centre of the cell in viewport coordinates, which is where the mouse events are sent.
    QPoint CellCentre(int row, int column) const { return m_pView->visualRect(m_pModel->index(row, column)).center(); }

    // Counts only exact text matches. Tests compare the count before and after an action rather
    // than its absolute value.
    int MessagesSaying(const char* text) const
    {
        int count = 0;
        for (const PopMsg& msg : PopMessages()) {
            count += msg.text == QLatin1String(text) ? 1 : 0;
        }
        return count;
    }

    TimelineRecordMap m_oRecords;
    QList<VY_ULONGLONG> m_lstCameras;
    QList<int> m_lstPlayTimes;
    QList<int> m_lstDownloadBegins;
    std::unique_ptr<QWidget> m_pMain;
    std::unique_ptr<TimelineView> m_pView;
    std::unique_ptr<RecordResultModel> m_pModel;
};

// Each case presses and releases one button on one cell. It then checks the delegate's framed row,
// the selection, the no-recording pop-up, the playRecord arguments and cur_row_changed.
TEST_F(TimelineViewTest, PressesFrameTheRowAndAskToPlay)
{
    const struct {
        const char* what;
        Qt::MouseButton button;
        bool sync;
        int row;
        int column;
        bool framed;
        VY_ULONGLONG playCamera;  // 0: no play request
        int playRow;
        bool message;
    } cases[] = {
        {"middle button", Qt::MiddleButton, false, kCameraRow, 1, false, 0, 0, false},
        {"label column", Qt::LeftButton, false, kCameraRow, 0, true, 0, 0, false},
        {"end column", Qt::RightButton, false, 5, 2, true, 0, 0, false},
        {"bar of a camera", Qt::LeftButton, false, kCameraRow, 1, true, kCamera, kCameraRow, false},
        {"bar without camera", Qt::LeftButton, false, 6, 1, true, 0, 0, true},
        {"bar in sync", Qt::RightButton, true, 9, 1, true, kNoCamera, 0, false},
        // Rows from 12 on are refused, as the page refuses those of panes its grid hides: a press
        // there frames nothing and plays nothing, but on the common clock its time still plays.
        {"label of a refused row", Qt::LeftButton, false, 12, 0, false, 0, 0, false},
        {"bar of a refused row", Qt::LeftButton, false, 13, 1, false, 0, 0, false},
        {"bar of a refused row in sync", Qt::LeftButton, true, 13, 1, false, kNoCamera, 0, false},
    };
    // Rows 12 and above fail the filter, which the last three cases rely on.
    m_pView->SetRowFilter([](int row) { return row < 12; });
    for (const auto& c : cases) {
        m_pView->SetSyncMode(c.sync);
        // Clearing the framed row before each case keeps one case's frame from leaking into the
        // next.
        m_pView->GetDelegate()->SetCurrentRow(-1);
        // The spies are made fresh for each case, so their counts cover only that case's press.
        QSignalSpy play(m_pView.get(), &TimelineView::playRecord);
        QSignalSpy row(m_pView.get(), &TimelineView::cur_row_changed);
        const int messages = MessagesSaying(kNoRecording);
        const QPoint at = CellCentre(c.row, c.column);
        // Moving first sets the ruler's hover time, which the play request's third argument must
        // equal.
        QTest::mouseMove(m_pView->viewport(), at);
        QTest::mousePress(m_pView->viewport(), c.button, Qt::NoModifier, at);
        QTest::mouseRelease(m_pView->viewport(), c.button, Qt::NoModifier, at);

        EXPECT_EQ(m_pView->GetDelegate()->GetCurrentRow(), c.framed ? c.row : -1) << c.what;
        QList<int> highlighted;
        for (const QModelIndex& index : m_pView->selectionModel()->selectedRows()) {
            highlighted.append(index.row());
        }
        EXPECT_EQ(highlighted, c.framed ? QList<int>{c.row} : QList<int>{}) << c.what;
        EXPECT_EQ(MessagesSaying(kNoRecording), messages + (c.message ? 1 : 0)) << c.what;
        // In sync mode the request carries kNoCamera rather than a camera id, so 0 is the only
        // marker for "no request".
        ASSERT_EQ(play.count(), c.playCamera != 0 ? 1 : 0) << c.what;
        if (c.playCamera != 0) {
            EXPECT_EQ(play.at(0).at(0).value<VY_ULONGLONG>(), c.playCamera) << c.what;
            EXPECT_EQ(play.at(0).at(1).toInt(), c.playRow) << c.what;
            EXPECT_EQ(play.at(0).at(2).toInt(), Ruler()->GetHoverTime()) << c.what;
            // The press is at the horizontal middle of the bar column, so the hover time falls
            // within 120 of the ruler's centre time.
            EXPECT_NEAR(play.at(0).at(2).toInt(), Ruler()->GetCenterTime(), 120) << c.what;
        }
        // A press that raises the no-recording message still frames and selects the row, yet no
        // cur_row_changed is emitted.
        const bool rowSignal = c.framed && !c.message;
        ASSERT_EQ(row.count(), rowSignal ? 1 : 0) << c.what;
        if (rowSignal) {
            EXPECT_EQ(row.at(0).at(0).toInt(), c.row) << c.what;
        }
    }
}

// A vertical notch of +120 emits time_line_change(true) once, and -120 emits false once.
// Horizontal deltas emit nothing, and no wheel scrolls the rows.
TEST_F(TimelineViewTest, OneWheelNotchIsOneZoomStepAndASidewaysSwipeNothing)
{
    const struct {
        QPoint delta;
        QList<bool> steps;
    } cases[] = {{{0, 120}, {true}}, {{0, -120}, {false}}, {{120, 0}, {}}, {{-120, 0}, {}}};
    const QPoint at = CellCentre(2, 1);
    for (const auto& c : cases) {
        QSignalSpy spy(m_pView.get(), &TimelineView::time_line_change);
        const int scrolled = m_pView->verticalScrollBar()->value();
        // The angle delta is c.delta, the pixel delta is null, and the event is sent straight to
        // the viewport.
        QWheelEvent wheel(at, m_pView->viewport()->mapToGlobal(at), QPoint(), c.delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_pView->viewport(), &wheel);
        QList<bool> steps;
        for (const QList<QVariant>& signal : spy) {
            steps << signal.at(0).toBool();
        }
        EXPECT_EQ(steps, c.steps) << c.delta.x() << "," << c.delta.y();
        // Vertical wheels zoom the timeline instead of moving the vertical scroll bar.
        EXPECT_EQ(m_pView->verticalScrollBar()->value(), scrolled);
    }
}

TEST_F(TimelineViewTest, PointerTipFollowsColumnOneAndLeavingHidesIt)
{
    QTest::mouseMove(m_pView->viewport(), CellCentre(4, 1));
    EXPECT_TRUE(Ruler()->HasHover());
    // Keeps the tip position taken over the bar column, to compare after moving over the labels.
    const double x = Ruler()->GetHoverX();
    // Over the labels the tip stays where it was.
    QTest::mouseMove(m_pView->viewport(), CellCentre(4, 0));
    EXPECT_EQ(Ruler()->GetHoverX(), x);
    // Leave is sent to the view itself, not to its viewport.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_pView.get(), &leave);
    EXPECT_FALSE(Ruler()->HasHover());
    EXPECT_TRUE(m_pView->isEnabled());
}

TEST_F(TimelineViewTest, WindowLabelsAndTheRulersWindowReachThePainter)
{
    ASSERT_EQ(m_pModel->rowCount(), 16);
    EXPECT_EQ(m_pModel->columnCount(), 3);
    for (int row = 0; row < 16; ++row) {
        // Labels are one-based: row 0 shows "Window1".
        EXPECT_EQ(m_pModel->data(m_pModel->index(row, 0)).toString(), QStringLiteral("Window%1").arg(row + 1));
        // The bar column carries no display value.
        EXPECT_FALSE(m_pModel->data(m_pModel->index(row, 1)).isValid());
        // The end column's foreground is the same light 240,240,240 that the contrast test reads
        // labels against.
        EXPECT_EQ(m_pModel->data(m_pModel->index(row, 2), Qt::ForegroundRole).value<QColor>(), QColor(240, 240, 240));
    }
    EXPECT_FALSE(m_pModel->data(QModelIndex()).isValid());
    EXPECT_TRUE(m_pModel->setData(m_pModel->index(0, 0), 1));
    EXPECT_FALSE(m_pModel->setData(QModelIndex(), 1));
    EXPECT_EQ(m_pModel->headerData(1, Qt::Horizontal).toString(), QString());

    // Building the model handed the form's data over and ended synchronised play.
    m_pView->SetSyncMode(true);
    m_pView->SetRecordData(&m_oRecords, &m_lstCameras, &m_lstPlayTimes, &m_lstDownloadBegins);
    EXPECT_FALSE(m_pView->IsSyncMode());
    EXPECT_FALSE(m_pView->GetDelegate()->IsSyncMode());
    // The record type is passed on to the delegate unchanged.
    m_pView->SetRecordType(4);
    EXPECT_EQ(m_pView->GetDelegate()->GetRecordType(), 4);
}

TEST_F(TimelineViewTest, WindowLabelsStandOutFromTheViewUnderTheShippedLook)
{
    UseShippedLook();
    m_pView->viewport()->update();
    const QImage picture = GrabShipped(m_pView.get(), QStringLiteral("playback-timeline-view"));
    // The labels are drawn light: the cell around them must be dark enough to read them.
    const QRect cell =
        m_pView->visualRect(m_pModel->index(0, 0)).translated(m_pView->viewport()->mapTo(m_pView.get(), QPoint(0, 0)));
    const QColor text(0xF0, 0xF0, 0xF0);
    // Sampled 2 px in from the cell's corner, away from the label text.
    const QColor ground = picture.pixelColor(cell.left() + 2, cell.top() + 2);
    const auto luminance = [](const QColor& c) {
        // sRGB channels are converted to linear light and weighted into relative luminance. The
        // text at 0xF0 gives about 0.871, so a ratio of at least 4.5 needs a ground luminance of
        // at most about 0.155.
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double contrast = (luminance(text) + 0.05) / (luminance(ground) + 0.05);
    EXPECT_GE(contrast, 4.5) << "label ground " << ground.name().toStdString();
}

TEST_F(TimelineViewTest, SnapshotSizesInKilobytesAndNoRowPastTheList)
{
    TableViewEx table;
    QList<CSnapBean> snapshots;
    CSnapBean snap;
    snap.m_strName = "Gate";
    snap.m_strFilePath = "/pics/gate_1.jpg";
    // 1536 bytes is 1.5 KB, shown with two decimals as "1.50".
    snap.m_nFileSize = 1536;
    snap.m_nCreateTime = 1781503200;
    snapshots << snap;
    SnapProbe model(&table, &snapshots);
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.GetHeaderTexts(), QStringList({QStringLiteral("Name"), QStringLiteral("File Name"),
                                                   QStringLiteral("Time"), QStringLiteral("File Size(KB)")}));
    const struct {
        int column;
        QString text;
    } cells[] = {{0, QStringLiteral("Gate")},
                 {1, QStringLiteral("/pics/gate_1.jpg")},
                 {2, QString::fromStdString(CCommonUtil::GetLocalTimeString(1781503200))},
                 {3, QStringLiteral("1.50")}};
    for (const auto& c : cells) {
        EXPECT_EQ(model.data(model.index(0, c.column)).toString(), c.text) << c.column;
    }
    // Row 1 of a one-row list and column 4 of a four-column model both give an invalid variant.
    EXPECT_FALSE(model.data(model.createIndex(1, 0)).isValid());
    EXPECT_FALSE(model.data(model.createIndex(0, 4)).isValid());
    // setData reports success even for an empty string.
    EXPECT_TRUE(model.setData(model.index(0, 1), QString()));
}

// Checks the defaults, then that copy assignment and copy construction both carry all four fields
// set here.
TEST(FileItemBean, DefaultsAndCopies)
{
    CFileItemBean camera;
    EXPECT_EQ(camera.m_nType, CFileItemBean::kRecordItem);
    EXPECT_EQ(camera.m_ullCameraId, kNoCamera);
    EXPECT_EQ(camera.m_record.m_nBeginTime, -1);
    camera.m_nType = CFileItemBean::kCameraItem;
    camera.m_ullCameraId = kCamera;
    camera.m_strName = QStringLiteral("Gate");
    camera.m_record.m_nBeginTime = 10;
    CFileItemBean copy;
    copy = camera;
    const CFileItemBean constructed(camera);
    // The cast gives the braced list a single element type, so both objects are visited as const
    // CFileItemBean pointers.
    for (const CFileItemBean* item : {static_cast<const CFileItemBean*>(&copy), &constructed}) {
        EXPECT_EQ(item->m_nType, CFileItemBean::kCameraItem);
        EXPECT_EQ(item->m_ullCameraId, kCamera);
        EXPECT_EQ(item->m_strName, QStringLiteral("Gate"));
        EXPECT_EQ(item->m_record.m_nBeginTime, 10);
    }
}

}  // namespace
