// The recording list: node texts, the model's checks and ranges, painting and mouse tracking of the
// view.

#include "gui/playback/file_tree_delegate.h"
#include "gui/playback/file_tree_model.h"
#include "gui/playback/file_tree_node.h"
#include "gui/playback/file_tree_view_ex.h"
#include "gui/playback/file_tree_view_header.h"
#include "support/vym_gui_env.h"
#include "util/api_util.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// A base start time in seconds. Recordings are placed at offsets from it, and durations come from
// the difference between end and begin.
constexpr int kDay = 1700000000;

// Type defaults to 2, which the type table below shows as General.
CRecordBean Recording(unsigned long long camera, int begin, int end, int type = 2)
{
    CRecordBean record;
    record.m_llCameraId = static_cast<long long>(camera);
    record.m_nBeginTime = begin;
    record.m_nEndTime = end;
    record.m_nRecordType = type;
    return record;
}

// Counts the child rows the check propagation looks at: it asks for each whether the view hides it.
class CountingFileTreeModel : public FileTreeModel
{
public:
    using FileTreeModel::FileTreeModel;

    // A running total since construction; tests take the difference around a single call.
    quint64 Looks() const { return m_nLooks; }

protected:
    bool IsRowHidden(int row, const QModelIndex& parent) const override
    {
        // Counted before delegating, so every visibility check made by the propagation is seen,
        // whatever it answers.
        ++m_nLooks;
        return FileTreeModel::IsRowHidden(row, parent);
    }

private:
    // Mutable because the counting override is const.
    mutable quint64 m_nLooks = 0;
};

// A list built as the timeline form builds it, shown 700 x 400 with the form's column widths.
class FileTreeTest : public GuiTest
{
protected:
    bool StartsService() const override { return false; }

    void SetUp() override
    {
        GuiTest::SetUp();
        m_pView = std::make_unique<FileTreeViewEx>();
        // The view is passed to the model's constructor. m_pModel is declared after m_pView, so
        // the model is destroyed first.
        m_pModel = std::make_unique<CountingFileTreeModel>(m_pView.get());
        m_pView->setModel(m_pModel.get());
        // Widths of the five columns; column 3, at 24 px, is the download cell whose width the
        // download test asserts.
        const int widths[] = {300, 150, 150, 24, 20};
        for (int column = 0; column < 5; ++column) {
            m_pView->setColumnWidth(column, widths[column]);
        }
        m_pView->resize(700, 400);
    }

    FileTreeNode* Camera(unsigned long long id, const QString& name)
    {
        // A local pattern of type 1 describes the camera. The test keeps the node that AddNode
        // returns, and the null parent puts the camera at the top level.
        FileTreeNode pattern(nullptr);
        pattern.GetItem().m_nType = 1;
        pattern.GetItem().m_ullCameraId = id;
        pattern.GetItem().m_strName = name;
        return m_pModel->AddNode(&pattern, nullptr);
    }

    FileTreeNode* Add(FileTreeNode* camera, const CRecordBean& record)
    {
        FileTreeNode pattern(nullptr);
        pattern.GetItem().m_record = record;
        return m_pModel->AddNode(&pattern, camera);
    }

    // Built recursively from the root down, with every parent taken at column 0: a recording's
    // index is index(row, column, index(cameraRow, 0, invalid)). The node with no parent is the
    // model's root and maps to the invalid index.
    QModelIndex IndexOf(const FileTreeNode* node, int column = 0) const
    {
        if (node == nullptr || node->GetParent() == nullptr) {
            return QModelIndex();
        }
        return m_pModel->index(node->Row(), column, IndexOf(node->GetParent()));
    }

    // Qt's check states read as ints: 0 is unchecked, 2 is checked.
    int CheckOf(const FileTreeNode* node) const { return m_pModel->data(IndexOf(node), Qt::CheckStateRole).toInt(); }

    // A move delivered as such: QTest's cursor moves make no event where the cursor already is.
    void MoveTo(const QPoint& pos)
    {
        // No button is held, so the view treats this as hover, and the node's download hover
        // follows it.
        QMouseEvent move(QEvent::MouseMove, pos, m_pView->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(m_pView->viewport(), &move);
    }

    QImage Grab()
    {
        // Shown first so the viewport has its geometry; RGB32 keeps alpha out of pixel
        // comparisons.
        m_pView->show();
        return m_pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Pixels of the cell, above its bottom line, that differ from its top-left corner's colour.
    static int Marked(const QImage& image, const QRect& cell)
    {
        // The top-left pixel is taken as the cell's background. Rows stop before bottom(), which
        // leaves out the bottom line, while columns run through right().
        const QRgb plain = image.pixel(cell.topLeft());
        int marked = 0;
        for (int y = cell.top(); y < cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                marked += image.pixel(x, y) != plain ? 1 : 0;
            }
        }
        return marked;
    }

    std::unique_ptr<FileTreeViewEx> m_pView;
    std::unique_ptr<CountingFileTreeModel> m_pModel;
};

}  // namespace

TEST(FileTreeNodeTexts, DurationsAndRecordingTypes)
{
    // 3661 s is 1 h 1 min 1 s. 360000 s is 100 h, so hours are neither wrapped nor cut to two
    // digits. An end before the begin shows zero. The full int range, 4294967295 s, gives 1193046
    // h 28 min 15 s, so the difference is taken without int overflow.
    const struct {
        int begin;
        int end;
        const char* text;
    } durations[] = {{kDay, kDay + 59, "00:00:59"},
                     {kDay, kDay + 3661, "01:01:01"},
                     {kDay, kDay + 360000, "100:00:00"},
                     {kDay + 5, kDay, "00:00:00"},
                     {-2147483647 - 1, 2147483647, "1193046:28:15"}};
    for (const auto& c : durations) {
        FileTreeNode node(nullptr);
        node.GetItem().m_record = Recording(1, c.begin, c.end);
        EXPECT_EQ(node.GetColumnData(1).toString(), QLatin1String(c.text)) << c.begin << " " << c.end;
    }
    // 0x41 shows Alarm even though 0x40 alone shows VCA; 255 and 0x10 also show Alarm, while 0 and
    // 2 show General.
    const std::pair<int, const char*> types[] = {{0x41, "Alarm"}, {0x40, "VCA"},   {2, "General"},
                                                 {255, "Alarm"},  {0x10, "Alarm"}, {0, "General"}};
    for (const auto& c : types) {
        FileTreeNode node(nullptr);
        node.GetItem().m_record = Recording(1, kDay, kDay + 1, c.first);
        EXPECT_EQ(node.GetColumnData(2).toString(), QLatin1String(c.second)) << c.first;
    }
}

TEST(FileTreeNodeTexts, CameraRowsNameOnlyAndRecordingRowsStartLocally)
{
    FileTreeNode camera(nullptr);
    camera.GetItem().m_nType = 1;
    // Markup in the name comes back exactly as given, and the camera row has no data in columns 1
    // to 4.
    camera.GetItem().m_strName = QStringLiteral("<b>Gate</b>");
    EXPECT_EQ(camera.GetColumnData(0).toString(), QStringLiteral("<b>Gate</b>"));
    for (int column = 1; column < 5; ++column) {
        EXPECT_FALSE(camera.GetColumnData(column).isValid()) << column;
    }
    FileTreeNode recording(nullptr);
    recording.GetItem().m_record = Recording(1, kDay, kDay + 10);
    // A recording's first column is its begin time formatted by CCommonUtil::GetLocalTimeString;
    // columns 3 and 4 carry no data.
    EXPECT_EQ(recording.GetColumnData(0).toString(), QString::fromStdString(CCommonUtil::GetLocalTimeString(kDay)));
    EXPECT_FALSE(recording.GetColumnData(3).isValid());
    EXPECT_FALSE(recording.GetColumnData(4).isValid());
}

TEST(FileTreeNodeOwnership, RemovingANodeThatIsNoChildLeavesItToItsOwner)
{
    FileTreeNode parent(nullptr);
    // child is appended. stranger names parent as its parent but is never appended, and the
    // unique_ptr owns it.
    auto* child = new FileTreeNode(&parent);
    parent.AppendChild(child);
    auto stranger = std::make_unique<FileTreeNode>(&parent);
    stranger->AppendChild(new FileTreeNode(stranger.get()));

    // Removing a node that is not a child changes neither list, and the stranger's own child
    // survives. A null node is ignored as well.
    parent.RemoveChild(stranger.get());
    EXPECT_EQ(parent.ChildCount(), 1);
    EXPECT_EQ(stranger->ChildCount(), 1) << "the stranger must still be alive";
    parent.RemoveChild(nullptr);
    EXPECT_EQ(parent.Child(0), child);
    parent.RemoveChild(child);
    EXPECT_EQ(parent.ChildCount(), 0);
    // Out-of-range indexes, whether past the end or negative, give null.
    EXPECT_EQ(parent.Child(0), nullptr);
    EXPECT_EQ(parent.Child(-1), nullptr);
}

TEST_F(FileTreeTest, RemoveRowsTakesOnlyRangesWithinTheChildren)
{
    // With three recordings, only ranges with row >= 0, count > 0 and row + count <= 3 are taken.
    // 2 + 2 = 4 overruns, row 3 is past the end, and 1 + 2 removes the last two, leaving 1. A
    // rejected call announces no removal.
    const struct {
        int row;
        int count;
        bool removed;
        int left;
    } cases[] = {{0, 0, false, 3}, {-1, 1, false, 3}, {2, 2, false, 3}, {3, 1, false, 3},
                 {0, 4, false, 3}, {1, 2, true, 1},   {0, 1, true, 2}};
    for (const auto& c : cases) {
        // Each case starts again from one camera with three recordings.
        m_pModel->Clear();
        FileTreeNode* camera = Camera(1, QStringLiteral("Gate"));
        for (int i = 0; i < 3; ++i) {
            Add(camera, Recording(1, kDay + 100 * i, kDay + 100 * i + 50));
        }
        m_pModel->Refresh();
        QSignalSpy removing(m_pModel.get(), &QAbstractItemModel::rowsAboutToBeRemoved);
        EXPECT_EQ(m_pModel->removeRows(c.row, c.count, IndexOf(camera)), c.removed) << c.row << "+" << c.count;
        EXPECT_EQ(camera->ChildCount(), c.left) << c.row << "+" << c.count;
        EXPECT_EQ(removing.count(), c.removed ? 1 : 0) << c.row << "+" << c.count;
    }
    // A parent index in column 1 is refused.
    EXPECT_FALSE(m_pModel->removeRows(0, 1, m_pModel->index(0, 1)));
}

TEST_F(FileTreeTest, EmptyCamerasAreHiddenAndClearEmptiesTheList)
{
    FileTreeNode* gate = Camera(1, QStringLiteral("Gate"));
    Camera(2, QStringLiteral("Yard"));
    Add(gate, Recording(1, kDay, kDay + 60));
    m_pModel->Refresh();
    // The empty Yard camera stays a model row, but the view hides it.
    EXPECT_EQ(m_pModel->rowCount(), 2);
    EXPECT_FALSE(m_pView->isRowHidden(0, QModelIndex()));
    EXPECT_TRUE(m_pView->isRowHidden(1, QModelIndex()));
    EXPECT_EQ(m_pModel->columnCount(), 5);
    // Only column 0 of a row is checkable, and the invalid index has no flags.
    EXPECT_EQ(m_pModel->flags(IndexOf(gate)) & Qt::ItemIsUserCheckable, Qt::ItemIsUserCheckable);
    EXPECT_EQ(m_pModel->flags(IndexOf(gate, 1)) & Qt::ItemIsUserCheckable, Qt::NoItemFlags);
    EXPECT_EQ(m_pModel->flags(QModelIndex()), Qt::NoItemFlags);

    QSignalSpy removing(m_pModel.get(), &QAbstractItemModel::rowsAboutToBeRemoved);
    m_pModel->Clear();
    EXPECT_EQ(m_pModel->rowCount(), 0);
    m_pModel->Clear();
    EXPECT_EQ(removing.count(), 1) << "an empty list announces nothing";
}

TEST_F(FileTreeTest, CheckingACameraChecksItsVisibleRecordingsOnceAndUncheckingOneClearsIt)
{
    FileTreeNode* gate = Camera(1, QStringLiteral("Gate"));
    QList<FileTreeNode*> recordings;
    for (int i = 0; i < 4; ++i) {
        recordings << Add(gate, Recording(1, kDay + 100 * i, kDay + 100 * i + 50));
    }
    m_pModel->Refresh();
    // Row 3 is hidden in the view, so the propagation must skip it.
    m_pView->setRowHidden(3, IndexOf(gate), true);
    QSignalSpy changed(m_pModel.get(), &FileTreeModel::check_changed);
    QSignalSpy rows(m_pModel.get(), &QAbstractItemModel::dataChanged);

    EXPECT_TRUE(m_pModel->setData(IndexOf(gate), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(CheckOf(gate), Qt::Checked);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CheckOf(recordings[i]), Qt::Checked) << i;
    }
    EXPECT_EQ(CheckOf(recordings[3]), Qt::Unchecked) << "a hidden recording keeps its state";
    // Each dataChanged covers a single cell. The multiset of internal pointers shows that each
    // changed row is announced exactly once and the hidden row not at all.
    std::multiset<const void*> announced;
    for (const QList<QVariant>& signal : rows) {
        const QModelIndex index = signal.at(0).toModelIndex();
        EXPECT_EQ(index, signal.at(1).toModelIndex());
        announced.insert(index.internalPointer());
    }
    EXPECT_EQ(announced, (std::multiset<const void*>{gate, recordings[0], recordings[1], recordings[2]}));

    changed.clear();
    rows.clear();
    EXPECT_TRUE(m_pModel->setData(IndexOf(recordings[1]), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(changed.count(), 1);
    // One unchecked recording is enough to uncheck the camera.
    EXPECT_EQ(CheckOf(gate), Qt::Unchecked);
    EXPECT_TRUE(gate->IsChecked() == false);
    EXPECT_EQ(rows.count(), 2) << "the recording and its camera";

    changed.clear();
    EXPECT_TRUE(m_pModel->setData(IndexOf(recordings[1]), Qt::Checked, Qt::CheckStateRole));
    // The hidden recording 3 is still unchecked, yet it does not stop the camera from being
    // checked.
    EXPECT_EQ(CheckOf(gate), Qt::Checked) << "every visible recording checked again";
    EXPECT_TRUE(gate->IsChecked());
    EXPECT_EQ(changed.count(), 1);

    // Other roles and columns change nothing and still succeed.
    EXPECT_TRUE(m_pModel->setData(IndexOf(gate, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(m_pModel->setData(IndexOf(gate), Qt::Unchecked, Qt::DisplayRole));
    EXPECT_EQ(CheckOf(gate), Qt::Checked);
}

TEST_F(FileTreeTest, ACameraOfManyRecordingsChecksWithOneSignalPerRow)
{
    FileTreeNode* gate = Camera(1, QStringLiteral("Gate"));
    // 5000 recordings give 5001 dataChanged signals, one per recording plus one for the camera,
    // but only a single check_changed.
    constexpr int kCount = 5000;
    for (int i = 0; i < kCount; ++i) {
        Add(gate, Recording(1, kDay + 10 * i, kDay + 10 * i + 5));
    }
    m_pModel->Refresh();
    QSignalSpy changed(m_pModel.get(), &FileTreeModel::check_changed);
    QSignalSpy rows(m_pModel.get(), &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(m_pModel->setData(IndexOf(gate), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(rows.count(), kCount + 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(CheckOf(gate), Qt::Checked);
    EXPECT_EQ(CheckOf(gate->Child(kCount - 1)), Qt::Checked);
}

TEST_F(FileTreeTest, CheckingACameraOrItsRecordingsReadsEachRecordingAFewTimes)
{
    // Looks counts IsRowHidden calls. The bound of 2 * 1600 = 3200 per call allows a few reads per
    // recording, while checking every sibling for each recording would need about 1600 * 1600 =
    // 2560000.
    constexpr int kCount = 1600;
    FileTreeNode* gate = Camera(1, QStringLiteral("Gate"));
    for (int i = 0; i < kCount; ++i) {
        Add(gate, Recording(1, kDay + 10 * i, kDay + 10 * i + 5));
    }
    FileTreeNode* yard = Camera(2, QStringLiteral("Yard"));
    Add(yard, Recording(2, kDay, kDay + 5));
    m_pModel->Refresh();
    QSignalSpy changed(m_pModel.get(), &FileTreeModel::check_changed);
    QSignalSpy rows(m_pModel.get(), &QAbstractItemModel::dataChanged);

    const struct {
        const char* what;
        std::function<void()> call;
        int checked;
    } cases[] = {
        {"check the camera", [&] { m_pModel->setData(IndexOf(gate), Qt::Checked, Qt::CheckStateRole); }, kCount},
        {"uncheck the camera", [&] { m_pModel->setData(IndexOf(gate), Qt::Unchecked, Qt::CheckStateRole); }, 0},
        {"check them again", [&] { m_pModel->setData(IndexOf(gate), Qt::Checked, Qt::CheckStateRole); }, kCount},
        {"uncheck the last recording",
         [&] { m_pModel->setData(IndexOf(gate->Child(kCount - 1)), Qt::Unchecked, Qt::CheckStateRole); }, kCount - 1},
    };
    // Cases run in order, and each builds on the check states the previous case left.
    for (const auto& c : cases) {
        changed.clear();
        rows.clear();
        const quint64 before = m_pModel->Looks();
        c.call();
        const quint64 reads = m_pModel->Looks() - before;
        int checked = 0;
        for (int i = 0; i < kCount; ++i) {
            checked += CheckOf(gate->Child(i)) == Qt::Checked ? 1 : 0;
        }
        EXPECT_EQ(checked, c.checked) << c.what;
        EXPECT_EQ(CheckOf(gate), c.checked == kCount ? Qt::Checked : Qt::Unchecked) << c.what;
        // Yard, the second camera, must never be touched.
        EXPECT_EQ(CheckOf(yard), Qt::Unchecked) << c.what;
        // Each recording's state read a few times, not once per sibling; each changed row announced once.
        EXPECT_LE(reads, quint64{2 * kCount}) << c.what;
        EXPECT_EQ(changed.count(), 1) << c.what;
        // Whole-camera changes announce the 1600 recordings plus the camera, 1601 in all.
        // Unchecking one recording announces it and the camera, 2 in all.
        const int announced = c.checked == kCount - 1 ? 2 : kCount + 1;
        EXPECT_EQ(rows.count(), announced) << c.what;
    }
}

TEST_F(FileTreeTest, AClickOnThePaintedBoxTogglesTheRow)
{
    FileTreeNode* gate = Camera(1, QStringLiteral("Gate"));
    FileTreeNode* first = Add(gate, Recording(1, kDay, kDay + 50));
    Add(gate, Recording(1, kDay + 100, kDay + 150));
    m_pModel->Refresh();
    m_pView->show();
    // Expanded so the recordings have visual rectangles.
    m_pView->expandAll();
    QSignalSpy changed(m_pModel.get(), &FileTreeModel::check_changed);

    const QRect cell = m_pView->visualRect(IndexOf(first));
    const QRect box = FileTreeDelegate::CheckBoxRect(cell);
    // A 16 x 16 box 3 px in from the cell's left and centred vertically: a 24 px row puts it at
    // top + 4.
    EXPECT_EQ(box, QRect(cell.left() + 3, cell.top() + (cell.height() - 16) / 2, 16, 16));
    QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_EQ(CheckOf(first), Qt::Checked);
    EXPECT_EQ(changed.count(), 1);
    // Beside the box nothing toggles.
    QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(box.right() + 40, box.center().y()));
    EXPECT_EQ(CheckOf(first), Qt::Checked);
    EXPECT_EQ(changed.count(), 1);
    // A second click on the box unchecks the row and gives the second check_changed.
    QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_EQ(CheckOf(first), Qt::Unchecked);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(FileTreeTest, ThePlayingMarkShowsOnlyOnTheEqualRecording)
{
    FileTreeNode* gate = Camera(1, QStringLiteral("Gate"));
    const CRecordBean playing = Recording(1, kDay + 100, kDay + 150);
    FileTreeNode* before = Add(gate, Recording(1, kDay, kDay + 50));
    FileTreeNode* equal = Add(gate, playing);
    CRecordBean elsewhere = playing;
    // Same camera and times but a different file name; the mark must not show here, so equality
    // includes the address.
    elsewhere.m_oUrl.m_strFileName = "other.vsr";
    FileTreeNode* otherAddress = Add(gate, elsewhere);
    m_pModel->Refresh();
    m_pView->expandAll();
    // The mark is read per row through Qt::UserRole.
    m_pModel->SetCurrentRecord(playing);

    EXPECT_FALSE(m_pModel->data(IndexOf(gate), Qt::UserRole).toBool());
    EXPECT_FALSE(m_pModel->data(IndexOf(before), Qt::UserRole).toBool());
    EXPECT_TRUE(m_pModel->data(IndexOf(equal), Qt::UserRole).toBool());
    EXPECT_FALSE(m_pModel->data(IndexOf(otherAddress), Qt::UserRole).toBool());
    // The mark is given only in column 0; other columns return an invalid variant.
    EXPECT_FALSE(m_pModel->data(IndexOf(equal, 1), Qt::UserRole).isValid());

    // The mark's green disc lies left of its play sign at (15, 18) of its picture, drawn at (left + 23, row centre -
    // 10).
    const QImage image = Grab();
    const auto discAt = [&](const FileTreeNode* node) {
        const QRect cell = m_pView->visualRect(IndexOf(node));
        // For a 24 px row the sampled point is (left + 38, top + 20).
        const QColor seen = image.pixelColor(cell.left() + 23 + 15, cell.top() + (cell.height() - 20) / 2 + 18);
        // Judged by thresholds rather than one exact colour.
        return seen.green() > 150 && seen.red() < 100 && seen.blue() < 100;
    };
    EXPECT_TRUE(discAt(equal));
    EXPECT_FALSE(discAt(before));
    EXPECT_FALSE(discAt(otherAddress));
}

TEST_F(FileTreeTest, TheDownloadCellIsLiveOnlyInModeOne)
{
    FileTreeNode* gate = Camera(1, QStringLiteral("Gate"));
    FileTreeNode* recording = Add(gate, Recording(1, kDay, kDay + 50));
    m_pModel->Refresh();
    m_pView->expandAll();
    m_pView->show();
    const QRect download = m_pView->visualRect(IndexOf(recording, FileTreeModel::kDownloadColumn));
    const QRect other = m_pView->visualRect(IndexOf(recording, 1));
    // The download column must keep the 24 px set in SetUp for the pixel checks to hold.
    ASSERT_EQ(download.width(), 24);

    // More than 20 pixels that differ from the corner mean an icon was painted.
    EXPECT_GT(Marked(Grab(), download), 20) << "mode 1 paints the icon";
    MoveTo(download.center());
    // Hover is 0 over the download cell and -1 anywhere else.
    EXPECT_EQ(recording->GetDownloadHover(), 0);
    MoveTo(other.center());
    EXPECT_EQ(recording->GetDownloadHover(), -1) << "another column of the same row";

    // The test switches the mode on both the view and the model before checking that no icon is
    // painted and that hover stays -1.
    m_pView->m_nMode = 0;
    m_pModel->SetMode(0);
    EXPECT_EQ(Marked(Grab(), download), 0) << "mode 0 paints no icon";
    MoveTo(download.center());
    EXPECT_EQ(recording->GetDownloadHover(), -1);
}

TEST_F(FileTreeTest, NodesFollowExpansionAndTheHeaderNamesThreeColumns)
{
    FileTreeNode* gate = Camera(1, QStringLiteral("Gate"));
    Add(gate, Recording(1, kDay, kDay + 50));
    m_pModel->Refresh();
    m_pView->expand(IndexOf(gate));
    // The view's expand and collapse update the node's own expanded flag.
    EXPECT_TRUE(gate->IsExpanded());
    m_pView->collapse(IndexOf(gate));
    EXPECT_FALSE(gate->IsExpanded());

    EXPECT_EQ(m_pView->header(), m_pView->GetHeader());
    // The header is 28 px high and names only the first three sections; sections 3 and 4 have
    // empty titles.
    EXPECT_EQ(m_pView->header()->height(), 28);
    const char* const titles[] = {"Start Time", "Duration", "Recording Type", "", ""};
    for (int section = 0; section < 5; ++section) {
        EXPECT_EQ(FileTreeViewHeader::SectionTitle(section), QLatin1String(titles[section])) << section;
    }
    // There is no current node until the view gets a current index.
    EXPECT_EQ(m_pView->GetCurrentNode(), nullptr);
    m_pView->setCurrentIndex(IndexOf(gate));
    EXPECT_EQ(m_pView->GetCurrentNode(), gate);
    EXPECT_EQ(m_pView->itemDelegate(), m_pModel->GetDelegate());
    // Rows are sized by the model's delegate, which is also the view's item delegate, at 24 px
    // high.
    EXPECT_EQ(m_pModel->GetDelegate()->sizeHint(QStyleOptionViewItem(), IndexOf(gate)).height(), 24);
}
