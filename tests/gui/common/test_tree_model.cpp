// The tree model: checks that follow the view's visible rows, the checked sets, the text filter and
// the searches by value.

#include "tree_test_env.h"

#include <QHash>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Front (1): Camera 1, Door; Back (2): Yard.
class TreeModelTest : public TreeTest
{
protected:
    // Base setup runs first, then check boxes are turned on. Then the fixture builds two groups
    // with their cameras under the root. Refresh comes last so that the model rebuilds over the
    // finished tree; the later test of Refresh shows that it also drops every check.
    void SetUp() override
    {
        TreeTest::SetUp();
        m_pModel->SetCheckable(true);
        front = Group(QStringLiteral("Front"), 1);
        camera1 = Camera(front, QStringLiteral("Camera 1"), 11);
        door = Camera(front, QStringLiteral("Door"), 12);
        back = Group(QStringLiteral("Back"), 2);
        yard = Camera(back, QStringLiteral("Yard"), 21);
        m_pModel->Refresh();
    }

    // Sends the state as a plain int. The check-state role rejects a string (see the table below),
    // and the result is whatever setData reports.
    bool SetCheck(const TreeNode* node, Qt::CheckState state)
    {
        return m_pModel->setData(IndexOf(node), static_cast<int>(state), Qt::CheckStateRole);
    }

    // The status is checked with EXPECT, not ASSERT, so a failing call is reported but the test
    // goes on with whatever list came back. The list keeps the model's own order, which later
    // tests compare against directly.
    QList<QVariant> CheckedValues() const
    {
        QList<QVariant> values;
        EXPECT_EQ(m_pModel->GetCheckedValues(&values), TreeModel::kOk);
        return values;
    }

    // Pointers into the tree the model holds. They stay valid only until a test removes those
    // rows.
    TreeNode* front = nullptr;
    TreeNode* camera1 = nullptr;
    TreeNode* door = nullptr;
    TreeNode* back = nullptr;
    TreeNode* yard = nullptr;
};

}  // namespace

// Under the filter "cam", only Camera 1 is visible under Front. A group check reaches only visible
// children, and the group counts as checked once all of its visible children are.
TEST_F(TreeModelTest, ChecksPropagateToVisibleRowsOnly)
{
    // The spy starts before the filter is applied, so a count of exactly 1 after the check also
    // shows that FilterByText emits no check_changed.
    QSignalSpy changed(m_pModel.get(), &TreeModel::check_changed);
    ASSERT_EQ(m_pModel->FilterByText(QStringLiteral("cam")), TreeModel::kOk);
    ASSERT_TRUE(Hidden(door));

    EXPECT_TRUE(SetCheck(front, Qt::Checked));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(CheckOf(camera1), Qt::Checked);
    EXPECT_EQ(CheckOf(door), Qt::Unchecked) << "a hidden camera keeps its state";
    EXPECT_EQ(CheckOf(front), Qt::Checked);
    EXPECT_TRUE(CheckedValues().contains(front->GetBean().m_oValue)) << "the group joins once its visible rows are";

    // Door shows again, unchecked: the group is no longer checked.
    m_pModel->FilterByText(QString());
    // With Door visible again and unchecked, Front's box is derived from both cameras, so it reads
    // unchecked even though its value stays in the checked list.
    EXPECT_EQ(CheckOf(front), Qt::Unchecked);
    // Hiding the only unchecked camera turns the group checked without its own entry.
    SetCheck(front, Qt::Unchecked);
    // Only Camera 1 is checked now, and Door is visible, so not every child is checked and the
    // group's value must be absent from the list.
    SetCheck(camera1, Qt::Checked);
    EXPECT_FALSE(CheckedValues().contains(front->GetBean().m_oValue));
    m_pModel->FilterByText(QStringLiteral("camera"));
    EXPECT_EQ(CheckOf(front), Qt::Checked);

    // All children hidden: the group answers with its own entry.
    m_pModel->FilterByText(QStringLiteral("front"));
    // "front" matches only the group's own text: a match shows its ancestors but not its children.
    ASSERT_TRUE(Hidden(camera1));
    ASSERT_TRUE(Hidden(door));
    // With no visible child, Front's box comes from its own entry, which step 71 left unset.
    EXPECT_EQ(CheckOf(front), Qt::Unchecked);
    SetCheck(front, Qt::Checked);
    EXPECT_EQ(CheckOf(front), Qt::Checked);
    // Camera 1 was already checked at step 71, so this only shows it was not unchecked. Door
    // proves that hidden children are not touched.
    EXPECT_EQ(CheckOf(camera1), Qt::Checked) << "hidden: unchanged";
    EXPECT_EQ(CheckOf(door), Qt::Unchecked) << "hidden: unchanged";
}

// Each row gives the call, the result setData must return and the number of check_changed signals.
// The rows run in order and share one tree, so later rows see the states earlier ones left.
TEST_F(TreeModelTest, EverySetDataOnTheCheckStateEmitsOnce)
{
    const struct {
        const char* what;
        std::function<bool()> call;
        bool result;
        int signals;
    } cases[] = {
        {"check a group", [&] { return SetCheck(front, Qt::Checked); }, true, 1},
        {"check it again", [&] { return SetCheck(front, Qt::Checked); }, true, 1},
        {"uncheck a camera", [&] { return SetCheck(door, Qt::Unchecked); }, true, 1},
        {"another role", [&] { return m_pModel->setData(IndexOf(door), 2, Qt::DisplayRole); }, true, 0},
        {"partly checked", [&] { return SetCheck(door, Qt::PartiallyChecked); }, false, 0},
        {"not a number", [&] { return m_pModel->setData(IndexOf(door), QStringLiteral("x"), Qt::CheckStateRole); },
         false, 0},
    };
    // A fresh spy per case isolates its signal count. Case two shows that re-checking an already
    // checked group still returns true and emits once.
    for (const auto& c : cases) {
        QSignalSpy changed(m_pModel.get(), &TreeModel::check_changed);
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(changed.count(), c.signals) << c.what;
    }
    // Net effect of the table: the group check set both cameras, then Door was unchecked, which
    // also clears Front's derived box.
    EXPECT_EQ(CheckOf(camera1), Qt::Checked);
    EXPECT_EQ(CheckOf(door), Qt::Unchecked);
    EXPECT_EQ(CheckOf(front), Qt::Unchecked);

    // Checked again while already listed: still reaches the camera whose state differs.
    ASSERT_TRUE(m_pModel->setData(IndexOf(front), static_cast<int>(Qt::Unchecked), Qt::CheckStateRole));
    // Checking both cameras one by one, with the group itself unchecked, is enough to put Front's
    // value into the checked list.
    SetCheck(door, Qt::Checked);
    SetCheck(camera1, Qt::Checked);
    ASSERT_TRUE(CheckedValues().contains(front->GetBean().m_oValue));
    // Door unchecked while hidden: the group keeps its entry, and shows unchecked once Door is back.
    m_pModel->FilterByText(QStringLiteral("camera"));
    // Door is hidden here, so unchecking it does not remove Front's entry. The group's entry
    // follows visible children only.
    SetCheck(door, Qt::Unchecked);
    m_pModel->FilterByText(QString());
    ASSERT_EQ(CheckOf(door), Qt::Unchecked);
    ASSERT_TRUE(CheckedValues().contains(front->GetBean().m_oValue));
    // Front is still listed while Door is unchecked. The check must still reach Door instead of
    // being skipped as a no-op, and it is reported with one signal.
    QSignalSpy changed(m_pModel.get(), &TreeModel::check_changed);
    SetCheck(front, Qt::Checked);
    EXPECT_EQ(CheckOf(door), Qt::Checked);
    EXPECT_EQ(changed.count(), 1);
}

// Yard is checked first, then all of Front. The checked values include Front's group entry, but
// the id list may hold only camera ids.
TEST_F(TreeModelTest, CheckedIdsLeaveOutGroupsAndRepeats)
{
    SetCheck(yard, Qt::Checked);
    SetCheck(front, Qt::Checked);
    ASSERT_TRUE(CheckedValues().contains(front->GetBean().m_oValue));

    // Yard's id as the fixture's CameraId helper forms it from group 2 and device 21. It is seeded
    // into the list to show that an id already present is kept and not added again.
    const unsigned long long yardId = CameraId(2, 21);
    QList<unsigned long long> ids{yardId};
    // With false, the ids already in the list stay in front and new ones follow. The result is
    // Yard, then Camera 1 and Door, with neither group present.
    ASSERT_EQ(m_pModel->GetCheckedIds(&ids, false), TreeModel::kOk);
    EXPECT_EQ(ids, (QList<unsigned long long>{yardId, CameraId(1, 11), CameraId(1, 12)}));

    QList<unsigned long long> ordered;
    // With true, the ids come out in tree order: Front's two cameras before Back's Yard.
    m_pModel->GetCheckedIds(&ordered, true);
    EXPECT_EQ(ordered, (QList<unsigned long long>{CameraId(1, 11), CameraId(1, 12), yardId}));
    EXPECT_EQ(m_pModel->GetCheckedIds(nullptr, true), TreeModel::kErrBadArgument);
}

// Front plus its two cameras gives the three checked values. The two setters then differ on an
// empty list.
TEST_F(TreeModelTest, EmptyListsUncheckEverythingOrNothing)
{
    SetCheck(front, Qt::Checked);
    const QList<QVariant> before = CheckedValues();
    ASSERT_EQ(before.size(), 3);

    QSignalSpy reset(m_pModel.get(), &QAbstractItemModel::modelReset);
    // An empty value list is taken as "nothing to restore": the checks and the model stay as they
    // were and no reset happens.
    EXPECT_EQ(m_pModel->SetCheckedValues({}), TreeModel::kOk);
    EXPECT_EQ(CheckedValues(), before);
    EXPECT_EQ(reset.count(), 0);

    // An empty id list clears every check, through exactly one model reset.
    EXPECT_EQ(m_pModel->SetCheckedIds({}), TreeModel::kOk);
    EXPECT_TRUE(CheckedValues().isEmpty());
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(CheckOf(camera1), Qt::Unchecked);
}

// The tree is collapsed first, so the expansion checks below can only pass if SetCheckedIds opens
// the groups itself.
TEST_F(TreeModelTest, SetCheckedIdsChecksCamerasAndOpensTheirGroups)
{
    m_pView->collapseAll();
    ASSERT_EQ(m_pModel->SetCheckedIds({CameraId(2, 21), CameraId(1, 12)}), TreeModel::kOk);
    EXPECT_EQ(CheckOf(yard), Qt::Checked);
    EXPECT_EQ(CheckOf(door), Qt::Checked);
    EXPECT_EQ(CheckOf(camera1), Qt::Unchecked);
    // Yard is Back's only camera, so Back reads checked. Front stays unchecked because Camera 1 is
    // not in the list.
    EXPECT_EQ(CheckOf(back), Qt::Checked);
    EXPECT_TRUE(m_pView->isExpanded(IndexOf(front)));
    EXPECT_TRUE(m_pView->isExpanded(IndexOf(back)));

    // Values: the type counts; an int 11 is not the camera.
    ASSERT_EQ(m_pModel->SetCheckedValues({QVariant(11), QVariant(CameraId(1, 11))}), TreeModel::kOk);
    // Camera 1 is matched by the unsigned long long from CameraId. The int 11 beside it matches no
    // row.
    EXPECT_EQ(CheckOf(camera1), Qt::Checked);
    EXPECT_EQ(CheckOf(yard), Qt::Unchecked) << "the list replaces the checks";
}

// Each row gives a filter text, which rows must be visible and whether Front ends up expanded. The
// rows run in order on one view.
TEST_F(TreeModelTest, TextFilterKeepsMatchesAndTheirAncestors)
{
    m_pView->collapseAll();
    const struct {
        const char* text;
        bool frontShown, camera1Shown, doorShown, backShown;
        bool expanded;
    } cases[] = {
        {"cam", true, true, false, false, true},
        {"front", true, false, false, false, true},
        {"FRONT", true, false, false, false, true},
        {"", true, true, true, true, true},  // everything back, the expansion left as it was
    };
    // Yard and Back are not listed. Back's column shows that a group with no match below it is
    // hidden. The "FRONT" row shows that matching ignores case.
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        ASSERT_EQ(m_pModel->FilterByText(text), TreeModel::kOk);
        EXPECT_EQ(!Hidden(front), c.frontShown) << c.text;
        EXPECT_EQ(!Hidden(camera1), c.camera1Shown) << c.text;
        EXPECT_EQ(!Hidden(door), c.doorShown) << c.text;
        EXPECT_EQ(!Hidden(back), c.backShown) << c.text;
        EXPECT_EQ(m_pView->isExpanded(IndexOf(front)), c.expanded) << c.text;
    }

    // An empty text on a collapsed tree does not expand it.
    m_pView->collapseAll();
    // The empty text does not expand: the previous loop's last row only kept Front open because an
    // earlier filter had opened it.
    m_pModel->FilterByText(QString());
    EXPECT_FALSE(m_pView->isExpanded(IndexOf(front)));
}

TEST_F(TreeModelTest, SearchesByValueHeedTheType)
{
    // Group 5 and a camera of group 0 on device 5 share the number 5.
    TreeNode* five = Group(QStringLiteral("Five"), 5);
    // Group 5 holds an int 5, and camera5 holds an unsigned long long 5. Only the QVariant type
    // tells the two apart.
    TreeNode* defaults = Group(QStringLiteral("Default Group"), 0);
    TreeNode* camera5 = Camera(defaults, QStringLiteral("Five's camera"), 5);
    Camera(five, QStringLiteral("Inside"), 7);
    m_pModel->Refresh();
    m_pView->collapseAll();

    // Before any selection, the current value is the record's default, the int -1.
    EXPECT_EQ(m_pModel->GetCurrentValue(), QVariant(-1));
    EXPECT_EQ(m_pModel->GetCurrentValue().userType(), QMetaType::Int);

    // Each row gives the value to search, the node that must become current and the group that
    // ExpandByValue must open. nullptr means no expansion is checked for that row.
    const struct {
        QVariant value;
        TreeNode* selected;
        TreeNode* expanded;
    } cases[] = {
        {QVariant(5ULL), camera5, nullptr},
        {QVariant(5), five, five},
        {QVariant(0), defaults, defaults},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(m_pModel->SelectByValue(c.value), TreeModel::kOk);
        EXPECT_EQ(m_pView->currentIndex(), IndexOf(c.selected)) << c.value.toString().toStdString();
        // The current value is returned with the type it was stored with, so a group gives back an
        // int and a camera an unsigned long long.
        EXPECT_EQ(m_pModel->GetCurrentValue(), c.value);
        EXPECT_EQ(m_pModel->GetCurrentValue().userType(), c.value.userType());
        ASSERT_EQ(m_pModel->ExpandByValue(c.value), TreeModel::kOk);
        if (c.expanded != nullptr) {
            EXPECT_TRUE(m_pView->isExpanded(IndexOf(c.expanded)));
        }
    }

    // After collapseAll, only the groups opened by this loop are expanded. They come back as int
    // values, in tree order Five then Default Group.
    QList<QVariant> expanded;
    ASSERT_EQ(m_pModel->GetExpandedValues(&expanded), TreeModel::kOk);
    EXPECT_EQ(expanded, (QList<QVariant>{QVariant(5), QVariant(0)}));

    // Finding by record, and a value nobody has leaves the current row.
    EXPECT_EQ(m_pModel->FindIndex(camera5), IndexOf(camera5));
    // FindIndex works from the node pointer. The index it gives carries that node as its internal
    // pointer.
    EXPECT_EQ(m_pModel->FindIndex(camera5).internalPointer(), camera5);
    TreeNode stranger(nullptr);
    // A node that is not in the tree, and a null pointer, both give an invalid index rather than a
    // wrong row.
    EXPECT_FALSE(m_pModel->FindIndex(&stranger).isValid());
    EXPECT_FALSE(m_pModel->FindIndex(nullptr).isValid());
    // 99 matches no row, so the selection stays on Default Group from the last case, and its int 0
    // is still the current value.
    m_pModel->SelectByValue(QVariant(99));
    EXPECT_EQ(m_pModel->GetCurrentValue(), QVariant(0));
}

// With nullptr as the start, GetAllNodes walks the whole tree depth first, each group before its
// cameras.
TEST_F(TreeModelTest, RowsComeAndGoWithTheirAnnouncements)
{
    QList<TreeNode*> all;
    ASSERT_EQ(m_pModel->GetAllNodes(nullptr, &all), TreeModel::kOk);
    EXPECT_EQ(all, (QList<TreeNode*>{front, camera1, door, back, yard}));
    EXPECT_TRUE(m_pModel->IsTopLevel(back));
    EXPECT_FALSE(m_pModel->IsTopLevel(yard));

    const QModelIndex frontIndex = IndexOf(front);
    // Front has two children, so rows 1 and 2 reach one past the end. Both bad ranges are refused
    // whole, with no partial removal.
    EXPECT_FALSE(m_pModel->removeRows(1, 2, frontIndex)) << "past the children";
    EXPECT_FALSE(m_pModel->removeRows(-1, 1, frontIndex));
    EXPECT_EQ(front->ChildCount(), 2);
    QSignalSpy removed(m_pModel.get(), &QAbstractItemModel::rowsRemoved);
    // Removing row 0 takes out Camera 1 with one rowsRemoved, and Door moves up to row 0.
    EXPECT_TRUE(m_pModel->removeRows(0, 1, frontIndex));
    EXPECT_EQ(removed.count(), 1);
    ASSERT_EQ(front->ChildCount(), 1);
    EXPECT_EQ(front->Child(0)->GetBean().m_strText, QStringLiteral("Door"));
    EXPECT_EQ(m_pModel->rowCount(IndexOf(front)), 1);
    // There are only two top-level rows, so index(5, 0) is invalid. Top-level rows have an invalid
    // parent.
    EXPECT_FALSE(m_pModel->index(5, 0).isValid());
    EXPECT_FALSE(m_pModel->parent(IndexOf(front)).isValid());
    EXPECT_EQ(m_pModel->parent(IndexOf(door)), IndexOf(front));

    SetCheck(door, Qt::Checked);
    // Clear empties the model and also forgets Door's check.
    m_pModel->Clear();
    EXPECT_EQ(m_pModel->rowCount(), 0);
    EXPECT_TRUE(CheckedValues().isEmpty());

    // An empty model is left alone.
    QSignalSpy aboutToRemove(m_pModel.get(), &QAbstractItemModel::rowsAboutToBeRemoved);
    // On an already empty model, Clear announces no removal at all.
    m_pModel->Clear();
    EXPECT_EQ(aboutToRemove.count(), 0);
}

TEST_F(TreeModelTest, RemovedAndResetRowsLoseTheirChecks)
{
    // Front's check gives three values, and Yard adds itself and Back, its only child's group, for
    // five in all.
    SetCheck(front, Qt::Checked);
    SetCheck(yard, Qt::Checked);
    ASSERT_EQ(CheckedValues().size(), 5);
    // Removing top-level row 0 drops Front's subtree together with its three checks. Only Back's
    // branch stays, listed camera first.
    ASSERT_TRUE(m_pModel->removeRows(0, 1));
    EXPECT_EQ(CheckedValues(), (QList<QVariant>{yard->GetBean().m_oValue, back->GetBean().m_oValue}));
    // A row added in place of a removed one starts unchecked.
    TreeNode* porch = Camera(back, QStringLiteral("Porch"), 22);
    // Refresh resets the model and forgets every check, both for the new row and for Yard, which
    // was checked before.
    m_pModel->Refresh();
    EXPECT_TRUE(CheckedValues().isEmpty()) << "a reset forgets every check";
    EXPECT_EQ(CheckOf(porch), Qt::Unchecked);
    EXPECT_EQ(CheckOf(yard), Qt::Unchecked);
}

TEST_F(TreeModelTest, FlagsAndRolesFollowTheCheckableMode)
{
    // Checkable mode adds the user-checkable flag. Rows never carry the drag flag, because drags
    // are started by the view.
    const QModelIndex index = IndexOf(door);
    EXPECT_TRUE(m_pModel->flags(index).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(m_pModel->flags(index).testFlag(Qt::ItemIsDragEnabled));
    m_pModel->SetCheckable(false);
    // Without check boxes, a valid row has exactly enabled and selectable, and an invalid index
    // has no flags.
    EXPECT_EQ(m_pModel->flags(index), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    EXPECT_EQ(m_pModel->flags(QModelIndex()), Qt::NoItemFlags);
    // The check state is served either way; other roles are not.
    EXPECT_EQ(m_pModel->data(index, Qt::CheckStateRole), QVariant(0));
    EXPECT_EQ(m_pModel->data(index, Qt::DisplayRole), QVariant(QStringLiteral("Door")));
    EXPECT_FALSE(m_pModel->data(index, Qt::DecorationRole).isValid());
    // Neither icons nor invalid indexes serve data.
    EXPECT_FALSE(m_pModel->data(QModelIndex(), Qt::DisplayRole).isValid());
}

namespace {

// Counts the child rows the check propagation looks at: it asks for each whether the view hides it.
class CountingTreeModel : public TreeModel
{
public:
    using TreeModel::TreeModel;

    // Total number of IsRowHidden calls since the model was built. Tests compare the difference
    // across one action.
    quint64 Looks() const { return m_nLooks; }

protected:
    // Counts each call, then defers to the base, so the model behaves exactly as TreeModel does.
    // The counter is mutable because the override is const.
    bool IsRowHidden(int row, const QModelIndex& parent) const override
    {
        ++m_nLooks;
        return TreeModel::IsRowHidden(row, parent);
    }

private:
    mutable quint64 m_nLooks = 0;
};

// One group of many cameras beside a small one, as a large site's checkable panel shows it.
class LargeTreeModelTest : public TreeTest
{
protected:
    // 800 cameras make a per-sibling rescan cost about 640000 looks, far above the 4 × 800 = 3200
    // bound the tests allow.
    static constexpr int kCameras = 800;

    // The view is detached first, so it never points at the old model while moving a new one into
    // m_pModel destroys that old model. The raw pointer is kept before ownership moves.
    void SetUp() override
    {
        TreeTest::SetUp();
        m_pView->setModel(nullptr);
        auto counting = std::make_unique<CountingTreeModel>(m_pView.get(), true);
        m_pCounting = counting.get();
        m_pModel = std::move(counting);
        m_pView->setModel(m_pModel.get());
        big = Group(QStringLiteral("Site"), 1);
        // Camera i gets device 100 + i. ids holds the matching CameraId values in tree order,
        // which GetCheckedIds with true must reproduce.
        for (int i = 0; i < kCameras; ++i) {
            cameras << Camera(big, QStringLiteral("Camera %1").arg(i), 100 + i);
            ids << CameraId(1, 100 + i);
        }
        small = Group(QStringLiteral("Gate"), 2);
        gate = Camera(small, QStringLiteral("Gate"), 7);
        m_pModel->Refresh();
    }

    // Same int-state setter as the smaller fixture.
    bool SetCheck(const TreeNode* node, Qt::CheckState state)
    {
        return m_pModel->setData(IndexOf(node), static_cast<int>(state), Qt::CheckStateRole);
    }

    // How often each row was announced, by node.
    static QHash<const void*, int> Announced(const QSignalSpy& rows)
    {
        // Each dataChanged is expected to name a single cell, with top-left equal to bottom-right.
        // It is counted under that row's node pointer.
        QHash<const void*, int> counts;
        for (const QList<QVariant>& signal : rows) {
            const QModelIndex index = signal.at(0).toModelIndex();
            EXPECT_EQ(index, signal.at(1).toModelIndex());
            ++counts[index.internalPointer()];
        }
        return counts;
    }

    int CheckedCameras() const
    {
        // Counts only the big group's cameras, leaving the group and Gate out.
        int checked = 0;
        for (const TreeNode* camera : cameras) {
            checked += CheckOf(camera) == Qt::Checked ? 1 : 0;
        }
        return checked;
    }

    CountingTreeModel* m_pCounting = nullptr;
    TreeNode* big = nullptr;
    TreeNode* small = nullptr;
    TreeNode* gate = nullptr;
    QList<TreeNode*> cameras;
    QList<unsigned long long> ids;
};

}  // namespace

TEST_F(LargeTreeModelTest, CheckingOrRestoringAGroupReadsEachCameraAFewTimes)
{
    // The value list holds the group's own value followed by every camera id. It is the value form
    // of a fully checked Site.
    QList<QVariant> values{big->GetBean().m_oValue};
    for (unsigned long long id : ids) {
        values << QVariant(id);
    }
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"check the group", [&] { SetCheck(big, Qt::Checked); }},
        {"restore the ids", [&] { m_pModel->SetCheckedIds(ids); }},
        {"restore the values", [&] { m_pModel->SetCheckedValues(values); }},
    };
    for (const auto& c : cases) {
        // Each case starts from no checks, cleared through SetCheckedIds with an empty list.
        m_pModel->SetCheckedIds({});
        ASSERT_EQ(CheckedCameras(), 0) << c.what;
        const quint64 before = m_pCounting->Looks();
        c.call();
        // Each camera's state read a few times, not once per sibling.
        EXPECT_LE(m_pCounting->Looks() - before, quint64{4 * kCameras}) << c.what;
        // Whichever way the checks arrive, all 800 cameras and the group are checked, Gate's group
        // is untouched, and the values number 800 + 1.
        EXPECT_EQ(CheckedCameras(), kCameras) << c.what;
        EXPECT_EQ(CheckOf(big), Qt::Checked) << c.what;
        EXPECT_EQ(CheckOf(small), Qt::Unchecked) << c.what;
        QList<QVariant> checked;
        m_pModel->GetCheckedValues(&checked);
        EXPECT_EQ(checked.size(), kCameras + 1) << c.what;
        EXPECT_TRUE(checked.contains(big->GetBean().m_oValue)) << c.what;
        QList<unsigned long long> inOrder;
        m_pModel->GetCheckedIds(&inOrder, true);
        EXPECT_EQ(inOrder, ids) << c.what;
    }

    // Unchecking the group reads as little.
    const quint64 before = m_pCounting->Looks();
    // Unchecking the group must also stay within the 3200-look bound and must remove the group's
    // own entry.
    SetCheck(big, Qt::Unchecked);
    EXPECT_LE(m_pCounting->Looks() - before, quint64{4 * kCameras});
    EXPECT_EQ(CheckedCameras(), 0);
    QList<QVariant> checked;
    m_pModel->GetCheckedValues(&checked);
    EXPECT_TRUE(checked.isEmpty());
}

TEST_F(LargeTreeModelTest, EveryRowIsAnnouncedOncePerCheck)
{
    // dataChanged is spied by row. check_changed must fire once for the whole group check.
    QSignalSpy rows(m_pModel.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy changed(m_pModel.get(), &TreeModel::check_changed);
    SetCheck(big, Qt::Checked);
    EXPECT_EQ(changed.count(), 1);
    QHash<const void*, int> announced = Announced(rows);
    EXPECT_EQ(announced.value(big), 1) << "the group, once";
    // 801 entries: the group and each camera once. Gate's rows are not announced.
    EXPECT_EQ(announced.size(), kCameras + 1);
    for (const TreeNode* camera : cameras) {
        ASSERT_EQ(announced.value(camera), 1);
    }

    // Unchecking one camera clears the group's box: the camera and its group, once each.
    rows.clear();
    // Camera 400 is the middle one. Only it and its group change state, so only those two rows are
    // announced.
    SetCheck(cameras[kCameras / 2], Qt::Unchecked);
    announced = Announced(rows);
    EXPECT_EQ(announced, (QHash<const void*, int>{{cameras[kCameras / 2], 1}, {big, 1}}));
    EXPECT_EQ(CheckOf(big), Qt::Unchecked);

    // Restoring every id announces the group once; the cameras come with the panel's own refresh.
    m_pModel->SetCheckedIds({});
    // The spy is cleared after the reset, so it records only the restore. The restore announces
    // only the group's row.
    rows.clear();
    m_pModel->SetCheckedIds(ids);
    announced = Announced(rows);
    EXPECT_EQ(announced, (QHash<const void*, int>{{big, 1}}));
    EXPECT_EQ(CheckOf(big), Qt::Checked);
}
