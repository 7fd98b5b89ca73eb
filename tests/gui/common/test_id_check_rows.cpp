// Checks kept by row id for a table model: the check column's input, the header's toggle over the
// rows the filter shows, the reload that drops unlisted ids, and the sort's row swap.
#include "gui/common/id_check_rows.h"
#include "gui/common/table_view_ex.h"
#include "support/vym_gui_env.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Item {
    int id;
    QString name;
};

// A page's model over the owner's items: column 0 the check box, 1 the name.
class ItemModel : public ModelEx
{
public:
    ItemModel(TableViewEx* view, QList<Item>* items, CheckInput input)
        : ModelEx(view), m_oRows(items, [](const Item& item) { return item.id; }), m_eInput(input)
    {
        SetHeaderTexts({QString(), QStringLiteral("Name")});
        connect(this, &ModelEx::changePos, this, [this](int a, int b) { m_oRows.Swap(a, b); });
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_oRows.Count();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount()) {
            return QVariant();
        }
        if (role == Qt::CheckStateRole && index.column() == 0) {
            return m_oRows.CheckStateAt(index.row());
        }
        if (role == Qt::DisplayRole && index.column() == 1) {
            return m_oRows.At(index.row()).name;
        }
        return ModelEx::data(index, role);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        return m_oRows.SetData(*this, index, value, role, 0, m_eInput);
    }

    IdCheckRows<Item> m_oRows;
    CheckInput m_eInput;
};

QList<Item> Items()
{
    return {{7, QStringLiteral("gate")}, {3, QStringLiteral("yard")}, {9, QStringLiteral("gate 2")}};
}

class IdCheckRowsTest : public GuiTest
{
protected:
    void Build(CheckInput input)
    {
        m_oItems = Items();
        m_view = std::make_unique<TableViewEx>();
        m_model = std::make_unique<ItemModel>(m_view.get(), &m_oItems, input);
        m_view->setModel(m_model.get());
    }
    void TearDown() override
    {
        m_model.reset();
        m_view.reset();
        GuiTest::TearDown();
    }

    QList<Item> m_oItems;
    std::unique_ptr<TableViewEx> m_view;
    std::unique_ptr<ItemModel> m_model;
};

TEST_F(IdCheckRowsTest, CheckColumnInputByMode)
{
    struct Case {
        CheckInput input;
        int row;
        int column;
        int role;
        int value;
        bool checked;  // row 0's id checked afterwards
        int signals;
    };
    const Case cases[] = {
        {CheckInput::kAnyCheck, 0, 0, Qt::CheckStateRole, Qt::Checked, true, 1},
        {CheckInput::kAnyCheck, 0, 0, Qt::CheckStateRole, Qt::PartiallyChecked, true, 1},
        {CheckInput::kExactStates, 0, 0, Qt::CheckStateRole, Qt::Checked, true, 1},
        {CheckInput::kExactStates, 0, 0, Qt::CheckStateRole, Qt::PartiallyChecked, false, 0},
        {CheckInput::kAnyCheck, 0, 1, Qt::CheckStateRole, Qt::Checked, false, 0},
        {CheckInput::kAnyCheck, 0, 0, Qt::EditRole, Qt::Checked, false, 0},
    };
    for (const Case& c : cases) {
        Build(c.input);
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        EXPECT_TRUE(m_model->setData(m_model->index(c.row, c.column), c.value, c.role));
        EXPECT_EQ(m_model->m_oRows.Checked().IsChecked(7), c.checked) << static_cast<int>(c.input) << " " << c.value;
        EXPECT_EQ(changed.count(), c.signals) << static_cast<int>(c.input) << " " << c.value;
    }
    // Unchecking clears the id; an invalid index is refused.
    Build(CheckInput::kExactStates);
    m_model->setData(m_model->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    m_model->setData(m_model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(m_model->m_oRows.Checked().IsEmpty());
    EXPECT_FALSE(m_model->setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
}

TEST_F(IdCheckRowsTest, ToggleCoversTheShownRowsOnly)
{
    Build(CheckInput::kAnyCheck);
    m_model->Filter(QStringLiteral("gate"));
    EXPECT_EQ(m_model->ShownRows(), (QList<int>{0, 2}));
    m_model->m_oRows.ToggleAll(*m_model);
    EXPECT_EQ(m_model->m_oRows.Checked().Ids(), (QList<int>{7, 9}));
    // Every shown row checked: the toggle clears all.
    m_model->m_oRows.ToggleAll(*m_model);
    EXPECT_TRUE(m_model->m_oRows.Checked().IsEmpty());

    // A view that shows another model hides none of this one's rows.
    QList<Item> others = Items();
    ItemModel other(m_view.get(), &others, CheckInput::kAnyCheck);
    EXPECT_EQ(other.ShownRows(), (QList<int>{0, 1, 2}));
}

TEST_F(IdCheckRowsTest, TheToolsActOnTheCheckedRowsTheViewShows)
{
    Build(CheckInput::kAnyCheck);
    for (const int row : {2, 1, 0}) {
        m_model->setData(m_model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }
    m_model->Filter(QStringLiteral("gate"));
    // In the order checked, without "yard" that the filter hides, which keeps its check.
    EXPECT_EQ(m_model->m_oRows.CheckedShown(*m_model), (QList<int>{9, 7}));
    EXPECT_EQ(m_model->m_oRows.Checked().Ids(), (QList<int>{9, 3, 7}));
    m_model->Filter(QString());
    EXPECT_EQ(m_model->m_oRows.CheckedShown(*m_model), (QList<int>{9, 3, 7}));
}

TEST_F(IdCheckRowsTest, ChecksFollowTheirRowsThroughSortAndReload)
{
    Build(CheckInput::kAnyCheck);
    m_model->setData(m_model->index(0, 0), Qt::Checked, Qt::CheckStateRole);  // id 7, "gate"
    m_model->sort(1, Qt::DescendingOrder);
    EXPECT_EQ(m_model->index(0, 1).data().toString(), QStringLiteral("yard"));
    EXPECT_EQ(m_model->index(2, 1).data().toString(), QStringLiteral("gate"));
    EXPECT_EQ(m_model->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m_model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // The owner reloads without id 7 but with id 3 checked before: only 3 keeps its check.
    m_model->m_oRows.Checked().Check(3);
    m_oItems = {{3, QStringLiteral("yard")}, {11, QStringLiteral("porch")}};
    EXPECT_EQ(m_model->m_oRows.RefreshList(*m_model), ModelEx::kOk);
    EXPECT_EQ(m_model->m_oRows.Checked().Ids(), (QList<int>{3}));

    // Swaps outside the rows change nothing; no rows at all is an empty table.
    m_model->m_oRows.Swap(0, 2);
    m_model->m_oRows.Swap(-1, 0);
    EXPECT_EQ(m_oItems.at(0).id, 3);
    IdCheckRows<Item> none(nullptr, [](const Item& item) { return item.id; });
    EXPECT_EQ(none.Count(), 0);
    none.Swap(0, 1);
}

}  // namespace
