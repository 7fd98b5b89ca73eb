// The table bases: model, view, delegate and the colour palette they paint with.
#include "gui/common/model_ex.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/vy_palette.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

struct Row {
    QString name;
    QString ip;
    bool checked = false;
};

// A page's model: column 0 the check box, 1 the name, 2 the address; swaps its rows when the base sorts.
class RowModel : public ModelEx
{
public:
    // Sets column 2 as the IP column, so the base sorts that column by address instead of by text.
    // Qt::DirectConnection runs the swap inside each changePos emit, so m_rows is already
    // reordered when the emit returns to the base's sort.
    RowModel(TableViewEx* view, std::vector<Row> rows) : ModelEx(view), m_rows(std::move(rows))
    {
        SetHeaderTexts({QString(), QStringLiteral("Name"), QStringLiteral("IP")});
        SetIpColumn(2);
        connect(
            this, &ModelEx::changePos, this, [this](int a, int b) { std::swap(m_rows.at(a), m_rows.at(b)); },
            Qt::DirectConnection);
    }

    // A valid parent has no children, which keeps the model a flat table; columnCount follows the
    // same rule.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }

    // Column 1 gives the name and column 2 the address for display, and column 0 gives only the
    // check state. Every other role and cell goes to ModelEx::data; the hover test reads its
    // background and foreground colours through that path.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) {
            return QVariant();
        }
        // at() throws on a row outside m_rows rather than reading past the end.
        const Row& row = m_rows.at(static_cast<size_t>(index.row()));
        if (role == Qt::DisplayRole && index.column() > 0) {
            return index.column() == 1 ? row.name : row.ip;
        }
        if (role == Qt::CheckStateRole && index.column() == 0) {
            return row.checked ? Qt::Checked : Qt::Unchecked;
        }
        return ModelEx::data(index, role);
    }

    // Only the check state of column 0 can be written. Any other cell or role returns false and
    // emits nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) {
            return false;
        }
        // Only Qt::Checked counts as checked, so Qt::PartiallyChecked (1) is stored as false.
        m_rows.at(static_cast<size_t>(index.row())).checked = value.toInt() == Qt::Checked;
        // Signals just the one cell and role that changed, so the view repaints only that box.
        Q_EMIT dataChanged(index, index, {role});
        return true;
    }

    // What the owner does after reloading: new rows, then the refresh.
    void Reload(std::vector<Row> rows)
    {
        // The rows must be replaced before RefreshAll runs, because the refresh re-sorts and
        // re-filters whatever m_rows holds at that moment.
        m_rows = std::move(rows);
        RefreshAll();
    }

    // Names come back in model order, which means after any swaps a sort has made.
    QStringList Names() const
    {
        QStringList names;
        for (const Row& row : m_rows) {
            names << row.name;
        }
        return names;
    }

    // Returns model row indices, including rows the view hides through the filter.
    std::set<int> Checked() const
    {
        std::set<int> rows;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].checked) {
                rows.insert(static_cast<int>(i));
            }
        }
        return rows;
    }

private:
    std::vector<Row> m_rows;
};

// Every row built here starts unchecked, because Row::checked defaults to false.
std::vector<Row> Rows(const std::vector<std::pair<const char*, const char*>>& nameAndIp)
{
    std::vector<Row> rows;
    for (const auto& entry : nameAndIp) {
        rows.push_back({QString::fromUtf8(entry.first), QString::fromUtf8(entry.second)});
    }
    return rows;
}

// Collects the names of the rows the view does not hide, kept in model order. The filter works by
// hiding rows in the view, not by removing them from the model.
QStringList Shown(const TableViewEx& view, const RowModel& model)
{
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r) {
        if (!view.isRowHidden(r)) {
            names << model.Names().at(r);
        }
    }
    return names;
}

// selectedRows() reports only fully selected rows, giving one index per row.
std::set<int> SelectedRows(const TableViewEx& view)
{
    std::set<int> rows;
    for (const QModelIndex& index : view.selectionModel()->selectedRows()) {
        rows.insert(index.row());
    }
    return rows;
}

QStringList Split(const char* names)
{
    // QString().split on an empty text would give one empty item, not none. Returning an empty
    // list lets "" stand for zero rows.
    return names[0] == '\0' ? QStringList() : QString::fromLatin1(names).split(QLatin1Char(','));
}

// A shown view with a model over rows, as the pages build it.
class TableTest : public GuiTest
{
protected:
    // Build runs again for each case of a loop, and each call replaces both the view and the
    // model. Hovering reaches the model only through the entered connection below, as the pages
    // wire it. ASSERT_TRUE inside a void helper ends just this helper, not the test.
    void Build(std::vector<Row> rows)
    {
        m_view = std::make_unique<TableViewEx>();
        m_model = std::make_unique<RowModel>(m_view.get(), std::move(rows));
        m_view->setModel(m_model.get());
        QObject::connect(m_view.get(), &QAbstractItemView::entered, m_model.get(),
                         [this](const QModelIndex& index) { m_model->SetHoverRow(index.row()); });
        m_view->resize(400, 300);
        m_view->show();
        // visualRect and every click position are only meaningful once the view is shown and laid
        // out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }

    // Gives a point in viewport coordinates, which is what Send expects.
    QPoint CellCentre(int row, int column) const { return m_view->visualRect(m_model->index(row, column)).center(); }
    // The check box of a row, where the delegate toggles it.
    QPoint CheckBox(int row) const
    {
        QStyleOptionViewItem option;
        option.initFrom(m_view->viewport());
        option.rect = m_view->visualRect(m_model->index(row, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return m_view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, m_view.get()).center();
    }
    QPoint Below() const
    {
        // Needs at least one row: with none, index(-1, 1) is invalid and its rect is empty.
        const QRect last = m_view->visualRect(m_model->index(m_model->rowCount() - 1, 1));
        // A point 20 pixels under the last row; with six rows in a 300-pixel view it falls in
        // empty space.
        return QPoint(last.center().x(), last.bottom() + 20);
    }

    // sendEvent delivers the event synchronously, so a test can check the model right after the
    // call without running an event loop.
    void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers keys,
              const QPoint& at)
    {
        QWidget* viewport = m_view->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, keys);
        QApplication::sendEvent(viewport, &event);
    }
    void Click(Qt::MouseButton button, Qt::KeyboardModifiers keys, const QPoint& at)
    {
        // The press reports its own button as held, and the release reports no buttons, as real
        // mouse events do.
        Send(QEvent::MouseButtonPress, button, button, keys, at);
        Send(QEvent::MouseButtonRelease, button, Qt::NoButton, keys, at);
    }

    // The model goes first: it is no child of the view.
    void TearDown() override
    {
        m_model.reset();
        m_view.reset();
        // The base teardown runs last, after both widgets are gone.
        GuiTest::TearDown();
    }

    std::unique_ptr<TableViewEx> m_view;
    std::unique_ptr<RowModel> m_model;
};

const std::vector<std::pair<const char*, const char*>> kHosts = {
    {"gate", "10.0.0.10"},    {"Yard", "9.255.255.255"}, {"camera", "10.0.0.2"},
    {"hall", "192.168.1.10"}, {"Camera", "10.0.0.1"},    {"CAMERA", "no address"},
};

}  // namespace

// Names descending are not the reverse of names ascending. Both keep camera, Camera, CAMERA in
// their original order, because the sort is stable and ignores case.
TEST_F(TableTest, SortsAddressesAsNumbersAndTextsStablyWithoutCase)
{
    const struct {
        const char* what;
        int column;
        Qt::SortOrder order;
        std::vector<std::pair<const char*, const char*>> rows;
        const char* names;  // after the sort
    } cases[] = {
        {"addresses ascending", 2, Qt::AscendingOrder, kHosts, "Yard,Camera,camera,gate,hall,CAMERA"},
        {"addresses descending", 2, Qt::DescendingOrder, kHosts, "CAMERA,hall,gate,camera,Camera,Yard"},
        {"names ascending", 1, Qt::AscendingOrder, kHosts, "camera,Camera,CAMERA,gate,hall,Yard"},
        {"names descending", 1, Qt::DescendingOrder, kHosts, "Yard,hall,gate,camera,Camera,CAMERA"},
        {"one row", 1, Qt::AscendingOrder, {{"only", "10.0.0.1"}}, "only"},
        {"no rows", 1, Qt::AscendingOrder, {}, ""},
    };
    for (const auto& c : cases) {
        Build(Rows(c.rows));
        // The spy records every (a, b) swap the base emits while sorting.
        QSignalSpy moves(m_model.get(), &ModelEx::changePos);
        m_model->sort(c.column, c.order);
        EXPECT_EQ(m_model->Names(), Split(c.names)) << c.what;
        EXPECT_EQ(m_model->GetSortColumn(), c.column) << c.what;
        EXPECT_EQ(m_model->GetSortOrder(), c.order) << c.what;
        if (c.rows.size() < 2) {
            EXPECT_EQ(moves.count(), 0) << c.what;
        }
        for (const QList<QVariant>& move : moves) {
            // The second index of each recorded swap is the first plus one, so the base only ever
            // exchanges neighbouring rows.
            EXPECT_EQ(move.at(1).toInt(), move.at(0).toInt() + 1) << c.what;
        }
    }
    // A column the model does not have moves nothing and forgets the kept sort.
    Build(Rows(kHosts));
    m_model->sort(1, Qt::AscendingOrder);
    const QStringList sorted = m_model->Names();
    // Column 7 is outside the model's three columns: the rows stay put and the sort column is
    // reset to -1.
    m_model->sort(7, Qt::DescendingOrder);
    EXPECT_EQ(m_model->Names(), sorted);
    EXPECT_EQ(m_model->GetSortColumn(), -1);
}

TEST_F(TableTest, FilterSurvivesSortsAndRefreshes)
{
    Build(Rows(kHosts));
    // Matching ignores case: "CAM" selects camera, Camera and CAMERA.
    EXPECT_EQ(m_model->Filter(QStringLiteral("CAM")), ModelEx::kOk);
    EXPECT_EQ(Shown(*m_view, *m_model), Split("camera,Camera,CAMERA"));

    // Unsorted: a refresh keeps the owner's order.
    m_model->Reload(Rows({{"camera 2", "10.0.0.20"}, {"porch", "10.0.0.3"}, {"Camera 1", "10.0.0.30"}}));
    // The filter set before the reload still hides porch from the new rows.
    EXPECT_EQ(m_model->Names(), Split("camera 2,porch,Camera 1"));
    EXPECT_EQ(Shown(*m_view, *m_model), Split("camera 2,Camera 1"));

    m_model->sort(2, Qt::DescendingOrder);
    EXPECT_EQ(m_model->Names(), Split("Camera 1,camera 2,porch"));
    EXPECT_EQ(Shown(*m_view, *m_model), Split("Camera 1,camera 2"));

    // Sorted: a refresh sorts the new rows the same way and filters them.
    m_model->Reload(Rows(kHosts));
    // Same order as the "addresses descending" case, because the kept sort is applied again.
    EXPECT_EQ(m_model->Names(), Split("CAMERA,hall,gate,camera,Camera,Yard"));
    EXPECT_EQ(Shown(*m_view, *m_model), Split("CAMERA,camera,Camera"));

    // The filter looks at every cell; an empty text shows all.
    m_model->Filter(QStringLiteral("10.0.0"));
    EXPECT_EQ(Shown(*m_view, *m_model), Split("gate,camera,Camera"));
    m_model->Filter(QString());
    EXPECT_EQ(Shown(*m_view, *m_model).size(), 6);

    // Without a view nothing is filtered nor kept.
    RowModel alone(nullptr, Rows(kHosts));
    EXPECT_EQ(alone.Filter(QStringLiteral("x")), ModelEx::kErrNoView);
    // Without a view the filter text is not stored either.
    EXPECT_EQ(alone.GetFilterText(), QString());
}

TEST_F(TableTest, HeaderClickSortsWithIndicatorExceptOnTheCheckColumn)
{
    Build(Rows(kHosts));
    QHeaderView* header = m_view->horizontalHeader();
    // Fixed widths make the section positions used by clickHeader predictable.
    m_view->setColumnWidth(0, 40);
    m_view->setColumnWidth(1, 120);
    EXPECT_EQ(m_model->Names(), Split("gate,Yard,camera,hall,Camera,CAMERA"));  // enabling sorting sorted nothing
    EXPECT_FALSE(header->isSortIndicatorShown());

    const auto clickHeader = [header](int section) {
        // Clicks the horizontal middle of the section, 5 pixels down, which is inside the header's
        // height.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    clickHeader(1);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(m_model->GetSortColumn(), 1);
    EXPECT_EQ(m_model->Names(), Split("camera,Camera,CAMERA,gate,hall,Yard"));
    clickHeader(0);
    // The check column does not sort, and clicking it takes the indicator away.
    EXPECT_FALSE(header->isSortIndicatorShown());

    m_model->SetCheckable(false);
    clickHeader(0);
    // Once the table is not checkable, column 0 sorts like any other column.
    EXPECT_TRUE(header->isSortIndicatorShown());
}

TEST_F(TableTest, ChecksFollowTheSelectionOutsideTheCheckColumn)
{
    Build(Rows(
        {{"a", "1.0.0.1"}, {"b", "1.0.0.2"}, {"c", "1.0.0.3"}, {"d", "1.0.0.4"}, {"e", "1.0.0.5"}, {"f", "1.0.0.6"}}));
    // These two starting checks are dropped by the first plain click, since checks then follow the
    // selection.
    m_model->setData(m_model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    m_model->setData(m_model->index(5, 0), Qt::Checked, Qt::CheckStateRole);

    const struct {
        const char* what;
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        int row;     // -1: the empty space below the rows
        int column;  // 0: on the check box
        std::set<int> checked;
        std::set<int> selected;
    } steps[] = {
        {"click row 2", Qt::LeftButton, Qt::NoModifier, 2, 2, {2}, {2}},
        {"control-click row 4", Qt::LeftButton, Qt::ControlModifier, 4, 1, {2, 4}, {2, 4}},
        // The base selects the row; the checks stay.
        {"middle click row 0", Qt::MiddleButton, Qt::NoModifier, 0, 1, {2, 4}, {0}},
        // The delegate toggles the box and takes the click: nothing else changes.
        {"click the check box of row 1", Qt::LeftButton, Qt::NoModifier, 1, 0, {1, 2, 4}, {0}},
        {"right click row 3", Qt::RightButton, Qt::NoModifier, 3, 2, {3}, {3}},
        {"click empty space", Qt::LeftButton, Qt::NoModifier, -1, 1, {3}, {}},
    };
    for (const auto& s : steps) {
        // Which point is clicked depends on the step: empty space for row -1, the delegate's check
        // box for column 0, and the cell centre otherwise.
        Click(s.button, s.keys, s.row < 0 ? Below() : (s.column == 0 ? CheckBox(s.row) : CellCentre(s.row, s.column)));
        EXPECT_EQ(m_model->Checked(), s.checked) << s.what;
        EXPECT_EQ(SelectedRows(*m_view), s.selected) << s.what;
    }

    // A drag: the press checks its row, the release the rows selected on the way.
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, CellCentre(1, 1));
    // The press alone already checks its row, replacing the earlier checks.
    EXPECT_EQ(m_model->Checked(), (std::set<int>{1}));
    Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, CellCentre(3, 1));
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, CellCentre(3, 1));
    // After the release the checks match every row the drag swept over, from row 1 through row 3.
    EXPECT_EQ(m_model->Checked(), (std::set<int>{1, 2, 3}));
}

TEST_F(TableTest, ChecksFollowOnlyTheSelectedRowsTheFilterShows)
{
    // Rows 0 and 2 match the filter; row 1 is hidden between them, row 3 hidden with an earlier check.
    Build(Rows({{"Alpha 1", "1.0.0.1"}, {"Beta", "1.0.0.2"}, {"Alpha 2", "1.0.0.3"}, {"Gamma", "1.0.0.4"}}));
    m_model->setData(m_model->index(3, 0), Qt::Checked, Qt::CheckStateRole);
    m_model->Filter(QStringLiteral("Alpha"));
    ASSERT_EQ(Shown(*m_view, *m_model), (QStringList{QStringLiteral("Alpha 1"), QStringLiteral("Alpha 2")}));

    // A plain click followed by a shift-click selects the range from row 0 to row 2. Hidden row 1
    // gets no check from it, and row 3's earlier check stays.
    Click(Qt::LeftButton, Qt::NoModifier, CellCentre(0, 1));
    Click(Qt::LeftButton, Qt::ShiftModifier, CellCentre(2, 1));
    EXPECT_EQ(m_model->Checked(), (std::set<int>{0, 2, 3})) << "the hidden rows keep their states";

    // Cleared, the filter shows the hidden check again.
    m_model->Filter(QString());
    // Clearing the filter changes no check state.
    EXPECT_EQ(m_model->Checked(), (std::set<int>{0, 2, 3}));
}

TEST_F(TableTest, HoverColoursTheRowUnderTheMouseUntilItLeaves)
{
    Build(Rows(kHosts));
    // Reads a role of column 1, the name cell, for the given row.
    const auto hoverOf = [this](int row, int role) { return m_model->data(m_model->index(row, 1), role); };

    // A move with no button held makes the view emit entered, and the connection made in Build
    // sets the hover row.
    Send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, CellCentre(2, 1));
    ASSERT_EQ(m_model->GetHoverRow(), 2);
    // The hover background is palette entry 19, kHoverBackground (189, 220, 255), which the
    // palette test checks.
    EXPECT_EQ(hoverOf(2, Qt::BackgroundRole).value<QColor>(), QColor(0xBD, 0xDC, 0xFF));
    EXPECT_EQ(hoverOf(2, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    // Only the hovered row gets a colour, and hovering adds no tooltip.
    EXPECT_FALSE(hoverOf(3, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(hoverOf(2, Qt::ToolTipRole).isValid());

    const struct {
        const char* what;
        std::function<void()> leave;
    } leaves[] = {
        {"to the empty space",
         [this] { Send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, Below()); }},
        {"out of the view",
         [this] {
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(m_view.get(), &leave);
         }},
    };
    for (const auto& l : leaves) {
        // Sets the hover row directly so each way of leaving starts from the same state.
        m_model->SetHoverRow(4);
        // The spy is created after SetHoverRow(4), so it counts only the repaint caused by
        // leaving.
        QSignalSpy repaint(m_model.get(), &QAbstractItemModel::dataChanged);
        l.leave();
        EXPECT_EQ(m_model->GetHoverRow(), -1) << l.what;
        EXPECT_FALSE(hoverOf(4, Qt::BackgroundRole).isValid()) << l.what;
        ASSERT_EQ(repaint.count(), 1) << l.what;
        // The one dataChanged covers the row that lost its hover colour.
        EXPECT_EQ(repaint.at(0).at(0).toModelIndex().row(), 4) << l.what;
    }
    // -1 means no hover row; anything below -1 is rejected.
    EXPECT_EQ(m_model->SetHoverRow(-2), ModelEx::kErrBadArgument);
}

TEST_F(TableTest, FlagsAndHeaders)
{
    Build(Rows(kHosts));
    const Qt::ItemFlags plain = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The invalid root index gets no flags.
    EXPECT_EQ(m_model->flags(QModelIndex()), Qt::NoItemFlags);
    EXPECT_EQ(m_model->flags(m_model->index(0, 0)), plain | Qt::ItemIsUserCheckable);
    EXPECT_EQ(m_model->flags(m_model->index(0, 1)), plain);
    m_model->SetCheckable(false);
    EXPECT_FALSE(m_view->IsCheckable());
    EXPECT_EQ(m_model->GetSortColumn(), -1);  // sorting was already on: no sort by the header's default
    EXPECT_EQ(m_model->flags(m_model->index(0, 0)), plain);

    EXPECT_EQ(m_model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    // A section past the header texts gives an empty string.
    EXPECT_EQ(m_model->headerData(9, Qt::Horizontal).toString(), QString());
    // The vertical header shows 1-based row numbers, which come from Qt's base model.
    EXPECT_EQ(m_model->headerData(1, Qt::Vertical).toInt(), 2);  // Qt's row number
    // A negative column is rejected and the earlier IP column stays.
    EXPECT_EQ(m_model->SetIpColumn(-3), ModelEx::kErrBadArgument);
    EXPECT_EQ(m_model->GetIpColumn(), 2);
}

namespace {

// Records what the delegate hands the style, and paints nothing itself.
class RecordingStyle : public QProxyStyle
{
public:
    // Records the item state and the active HighlightedText colour the delegate passes to the
    // style. Since it paints nothing, the test image shows only what the delegate draws by itself.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter*, const QWidget*) const override
    {
        if (element == CE_ItemViewItem) {
            const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            m_state = item->state;
            m_highlightedText = item->palette.color(QPalette::Active, QPalette::HighlightedText);
        }
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption*, QPainter*, const QWidget*) const override
    {
        // The flag is sticky: once a focus frame has been asked for, it stays true for the rest of
        // the test.
        m_focusFrame = m_focusFrame || element == PE_FrameFocusRect;
    }

    // The members are mutable because the const draw overrides are what write them.
    mutable QStyle::State m_state;
    mutable QColor m_highlightedText;
    mutable bool m_focusFrame = false;
};

}  // namespace

TEST_F(TableTest, NoFocusDelegateDrawsTheSeparatorAndKeepsTheModelsTextColour)
{
    Build(Rows(kHosts));
    QNoFocusDelegate delegate;
    EXPECT_EQ(delegate.parent(), nullptr);
    RecordingStyle style;
    // The delegate paints through option.widget's style, so giving it this canvas routes its calls
    // to RecordingStyle.
    QWidget canvas;
    canvas.setStyle(&style);

    const struct {
        const char* what;
        int hoverRow;  // the hovered row gets the model's black foreground
        QColor highlightedText;
    } cases[] = {
        {"a model colour", 0, QColor(0, 0, 0)},
        {"no model colour", -1, QColor()},
    };
    for (const auto& c : cases) {
        // Hovering row 0 gives it the model's black foreground; -1 leaves it with no model colour.
        m_model->SetHoverRow(c.hoverRow);
        QImage image(40, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.widget = &canvas;
        option.state = QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_HasFocus;
        // Green stands for the view's own highlighted text colour, which the delegate must replace
        // with what the model gives.
        option.palette.setColor(QPalette::HighlightedText, Qt::green);
        delegate.paint(&painter, option, m_model->index(0, 1));
        painter.end();

        EXPECT_FALSE(style.m_state & QStyle::State_HasFocus) << c.what;
        EXPECT_TRUE(style.m_state & QStyle::State_Selected) << c.what;
        EXPECT_FALSE(style.m_focusFrame) << c.what;
        // The colour handed to the style is the model's foreground: black when hovered, and an
        // invalid QColor when the model gives none.
        EXPECT_EQ(style.m_highlightedText, c.highlightedText) << c.what;
        for (int x : {0, 20, 39}) {
            // The bottom pixel row gets the grid-line colour, palette entry 20 (207, 214, 219), at
            // the left edge, middle and right edge. The row above it stays white.
            EXPECT_EQ(image.pixelColor(x, 9), QColor(0xCF, 0xD6, 0xDB)) << c.what << " x " << x;
            EXPECT_EQ(image.pixelColor(x, 8), QColor(Qt::white)) << c.what << " x " << x;
        }
    }
}

TEST(VyPaletteTest, EightyFourOpaqueColoursExceptFive)
{
    ASSERT_EQ(VyPalette::kCount, 84);
    // Maps each table index to its expected alpha. Every index not listed here must be fully
    // opaque (255).
    const std::map<int, int> alpha = {{1, 0}, {3, 0}, {5, 0}, {73, 200}, {76, 50}};
    for (int i = 0; i < VyPalette::kCount; ++i) {
        // kOrder holds pointers to the palette's colours, indexed 0 to kCount - 1.
        const QColor& colour = *VyPalette::kOrder[i];
        EXPECT_TRUE(colour.isValid()) << i;
        const auto it = alpha.find(i);
        EXPECT_EQ(colour.alpha(), it == alpha.end() ? 255 : it->second) << i;
    }
    const struct {
        int entry;
        QColor colour;
    } cases[] = {
        {0, QColor(126, 192, 54)},   {16, QColor(0, 0, 0)},   {19, QColor(189, 220, 255)},  {20, QColor(207, 214, 219)},
        {27, QColor(Qt::lightGray)}, {28, QColor(Qt::white)}, {73, QColor(0, 0, 255, 200)}, {83, QColor(225, 225, 225)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(*VyPalette::kOrder[c.entry], c.colour) << c.entry;
    }
    // The named colours are the very objects in the table, not copies, so the addresses compare
    // equal.
    EXPECT_EQ(&VyPalette::kHoverBackground, VyPalette::kOrder[19]);
    EXPECT_EQ(&VyPalette::kGridLine, VyPalette::kOrder[20]);
}
