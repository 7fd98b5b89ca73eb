// The group list: the name rules, the row buttons bound to their group through scrolls and reloads,
// the default group, rights, and which events reload the list.
#include "api/api_service.h"
#include "gui/devices/dev_manage_group.h"
#include "gui/devices/dev_manage_group_view_ex.h"
#include "gui/devices/group_model_ex.h"
#include "gui/devices/group_show_dev.h"
#include "group_test_env.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture helpers that read the page's group list and drive clicks. Each helper that opens a modal
// queues its answer before the click, because the click does not return until that modal is
// answered.
class DevManageGroupTest : public GroupTabTest
{
protected:
    // The page is shown and exposed before the tests use it, so visualRect and indexAt give real
    // viewport positions. ResetForUser is also called again later, after a login change, to
    // re-read the rights.
    std::unique_ptr<DevManageGroup> MakePage(int height = 400)
    {
        auto page = std::make_unique<DevManageGroup>();
        page->resize(260, height);
        page->show();
        page->ResetForUser();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }
    // The list is searched on every call because reloads and renames re-sort it and move rows. A
    // group that is no longer listed gives -1.
    static int RowOf(const DevManageGroup& page, int groupId)
    {
        for (int row = 0; row < page.GetGroups().size(); ++row) {
            if (page.GetGroups().at(row).m_nGroupId == groupId) {
                return row;
            }
        }
        return -1;
    }
    // The name comparison is exact and case-sensitive, so "hall" and "Hall" give different ids.
    static int IdOf(const DevManageGroup& page, const QString& name)
    {
        for (const CGroupBean& group : page.GetGroups()) {
            if (QString::fromStdString(group.m_strName) == name) {
                return group.m_nGroupId;
            }
        }
        return -1;
    }
    static QStringList Names(const DevManageGroup& page)
    {
        QStringList names;
        for (const CGroupBean& group : page.GetGroups()) {
            names << QString::fromStdString(group.m_strName);
        }
        return names;
    }
    // The point is 20 px into column 0, in viewport coordinates. With dy 0 it is the row's
    // vertical centre. Otherwise it is dy pixels below the row's top: for a row whose top is at
    // 270 and dy 3, the point is y 273, still inside a row cut off by the bottom edge.
    static QPoint RowPoint(const DevManageGroup& page, int row, int dy = 0)
    {
        const QRect cell = page.GetTable()->visualRect(page.GetModel()->index(row, 0));
        return QPoint(cell.left() + 20, dy == 0 ? cell.center().y() : cell.top() + dy);
    }
    // RowPoint already gives viewport coordinates, so the click goes to the viewport rather than
    // to the page.
    static void ClickRow(DevManageGroup& page, int row, int dy = 0)
    {
        QTest::mouseClick(page.GetTable()->viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(page, row, dy));
    }
    // The group whose row is beside the shown Delete button; -1 when the buttons are hidden.
    static int GroupBesideButtons(const DevManageGroup& page)
    {
        // Both buttons must be visible for a result. The Delete button's centre is mapped from
        // page coordinates into the viewport, and the row is looked up at x 10 at that height.
        const QPushButton* button = page.GetDeleteButton();
        if (!button->isVisible() || !page.GetEditButton()->isVisible()) {
            return -1;
        }
        const QWidget* viewport = page.GetTable()->viewport();
        const QPoint at = viewport->mapFrom(&page, button->geometry().center());
        const QModelIndex index = page.GetTable()->indexAt(QPoint(10, at.y()));
        return index.isValid() ? page.GetGroups().at(index.row()).m_nGroupId : -1;
    }
    // The name answer is queued first, because the Add click opens a modal name dialog.
    void ClickAdd(DevManageGroup& page, const QString& name)
    {
        AnswerNextModal(TypeName(name));
        QTest::mouseClick(page.GetAddButton(), Qt::LeftButton);
    }
    void ClickEdit(DevManageGroup& page, const QString& name)
    {
        AnswerNextModal(TypeName(name));
        QTest::mouseClick(page.GetEditButton(), Qt::LeftButton);
    }
    void ClickDelete(DevManageGroup& page, bool yes)
    {
        AnswerNextModal(Answer(yes));
        QTest::mouseClick(page.GetDeleteButton(), Qt::LeftButton);
    }
};

}  // namespace

TEST_F(DevManageGroupTest, NewAndChangedNamesFollowTheNameRules)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int hall = AddGroup("Hall");
    ASSERT_GE(hall, 0);
    auto page = MakePage();
    // Texts() entries carry a "0:" prefix before the text, so a refusal is compared against "0:"
    // plus the text of 2033.
    const QString taken = QStringLiteral("0:") + ErrText(2033);
    const QString unsafe = QStringLiteral("a'b\"; --");
    // The 65-character case expects the stored name cut to these 64 characters.
    const QString longest(64, QLatin1Char('n'));

    const struct {
        const char* what;
        QString typed;
        QString stored;  // empty: refused with the text of 2033
    } adds[] = {
        {"the default name in capitals", QStringLiteral("DEFAULT GROUP"), QString()},
        {"the default name in small letters", QStringLiteral("default group"), QString()},
        {"the default name and a digit", QStringLiteral("Default Group1"), QStringLiteral("Default Group1")},
        {"another group's name in other letter case", QStringLiteral("hall"), QStringLiteral("hall")},
        {"another group's name byte for byte", QStringLiteral("Hall"), QString()},
        {"quotes and a comment", unsafe, unsafe},
        {"65 characters typed, 64 kept", QString(65, QLatin1Char('n')), longest},
    };
    // Messages are cleared for each case, so Texts() holds only that case's output. Comparing the
    // list size with its earlier value tells a refused add from an accepted one.
    for (const auto& c : adds) {
        ClearMessages();
        const int before = page->GetGroups().size();
        ClickAdd(*page, c.typed);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(Texts(), QStringList{taken}) << c.what;
            EXPECT_EQ(page->GetGroups().size(), before) << c.what;
        } else {
            EXPECT_TRUE(Texts().isEmpty()) << c.what << ": " << Texts().join('|').toStdString();
            EXPECT_TRUE(Names(*page).contains(c.stored)) << c.what;
            EXPECT_EQ(page->GetGroups().size(), before + 1) << c.what;
        }
    }

    // New names through the Edit button of "Hall"'s row.
    const struct {
        const char* what;
        QString typed;
        QString stored;
    } renames[] = {
        {"its own name again", QStringLiteral("Hall"), QStringLiteral("Hall")},
        {"another group's name", QStringLiteral("hall"), QString()},
        {"the default name in mixed case", QStringLiteral("dEFAULT gROUP"), QString()},
        {"quotes and a comment", QStringLiteral("x'y\"; --"), QStringLiteral("x'y\"; --")},
    };
    // Holds the last accepted name, so a refused rename can be checked against it.
    QString current = QStringLiteral("Hall");
    for (const auto& c : renames) {
        ClearMessages();
        // Hall's row is looked up again on each pass, because an accepted rename reloads the list
        // and can move the row.
        ClickRow(*page, RowOf(*page, hall));
        ASSERT_EQ(GroupBesideButtons(*page), hall) << c.what;
        ClickEdit(*page, c.typed);
        CGroupBean stored;
        // The name is read back from the service, not from the page's list.
        ASSERT_EQ(Service()->GroupGetElement(hall, stored), 0);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(Texts(), QStringList{taken}) << c.what;
            EXPECT_EQ(QString::fromStdString(stored.m_strName), current) << c.what;
        } else {
            EXPECT_TRUE(Texts().isEmpty()) << c.what << ": " << Texts().join('|').toStdString();
            EXPECT_EQ(QString::fromStdString(stored.m_strName), c.stored) << c.what;
            current = c.stored;
        }
        // Hall stays the current group after each edit, whether it was accepted or refused.
        EXPECT_EQ(page->GetCurrentGroupId(), hall) << c.what;
    }
}

TEST_F(DevManageGroupTest, DeleteAfterAScrollActsOnTheGroupBesideItsButtons)
{
    ASSERT_EQ(LoginAdmin(), 0);
    // The two-digit zero padding keeps name order and number order the same; for example, 3
    // becomes "G03" and sorts before "G10".
    for (int i = 0; i < 30; ++i) {
        ASSERT_GE(AddGroup(QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()), 0);
    }
    // At 300 px, 31 rows do not fit, so the list can scroll.
    auto page = MakePage(300);
    const int g03 = IdOf(*page, QStringLiteral("G03"));
    ClickRow(*page, RowOf(*page, g03));
    ASSERT_EQ(GroupBesideButtons(*page), g03);
    ASSERT_EQ(page->GetButtonGroupId(), g03);

    // Two rows down: the buttons go up with their row; far enough, they hide; back, they show.
    QScrollBar* scroll = page->GetTable()->verticalScrollBar();
    // Scroll values are treated as rows here. A maximum above 10 is needed so that value 10 takes
    // G03's row out of sight.
    ASSERT_GT(scroll->maximum(), 10);
    scroll->setValue(2);
    EXPECT_EQ(GroupBesideButtons(*page), g03);
    scroll->setValue(10);
    EXPECT_FALSE(page->GetDeleteButton()->isVisible());
    EXPECT_FALSE(page->GetEditButton()->isVisible());
    scroll->setValue(1);
    ASSERT_EQ(GroupBesideButtons(*page), g03);

    ClickDelete(*page, true);
    EXPECT_FALSE(HasGroup(g03));
    EXPECT_EQ(page->GetGroups().size(), 30);  // the default group and 29 others
    EXPECT_FALSE(page->GetDeleteButton()->isVisible());
    // Deleting clears the button binding, so the buttons no longer belong to any group.
    EXPECT_EQ(page->GetButtonGroupId(), -1);
}

TEST_F(DevManageGroupTest, DeleteAfterAReloadThatSortsAGroupInAboveActsOnTheGroupBesideItsButtons)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int m1 = AddGroup("M1");
    const int m2 = AddGroup("M2");
    auto page = MakePage();
    ClickRow(*page, RowOf(*page, m2));
    ASSERT_EQ(GroupBesideButtons(*page), m2);

    // Another window adds "A0": its event reloads the list and M2 moves a row down.
    const int refreshes = page->GetRefreshCount();
    const int a0 = AddGroup("A0");
    ASSERT_TRUE(WaitUntil([&] { return page->GetRefreshCount() > refreshes; }));
    // A0 sorts just below the default group at row 0, which pushes M1 and M2 down one row each.
    ASSERT_EQ(RowOf(*page, a0), 1);
    // The buttons follow M2 to its new row instead of staying at the old row index.
    EXPECT_EQ(GroupBesideButtons(*page), m2);

    ClickDelete(*page, true);
    EXPECT_FALSE(HasGroup(m2));
    EXPECT_TRUE(HasGroup(m1));
    EXPECT_TRUE(HasGroup(a0));

    // A group deleted elsewhere takes its buttons with it.
    ClickRow(*page, RowOf(*page, m1));
    ASSERT_EQ(GroupBesideButtons(*page), m1);
    const int before = page->GetRefreshCount();
    // The delete bypasses the page. Only the reload tells the page that M1 is gone.
    ASSERT_EQ(Service()->GroupDelElement(m1), 0);
    ASSERT_TRUE(WaitUntil([&] { return page->GetRefreshCount() > before; }));
    EXPECT_FALSE(page->GetDeleteButton()->isVisible());
    EXPECT_EQ(page->GetButtonGroupId(), -1);
    // With no bound group, the delete handler opens no confirmation. A0 surviving shows it did not
    // act on whatever row sits where the buttons were.
    EXPECT_TRUE(OpensNoDialog([&] { page->OnDeleteClicked(); }));
    EXPECT_TRUE(HasGroup(a0));
}

TEST_F(DevManageGroupTest, ARowPartlyBelowTheBottomHidesItsButtons)
{
    ASSERT_EQ(LoginAdmin(), 0);
    for (int i = 0; i < 20; ++i) {
        ASSERT_GE(AddGroup(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()), 0);
    }
    auto page = MakePage(300);
    DevManageGroupViewEx* table = page->GetTable();
    // Row 0's height is taken as the height of every row.
    const int rowHeight = table->rowHeight(0);
    ASSERT_GT(rowHeight, 10);
    // Half a row more than whole rows: the last row in sight is cut by the bottom.
    const int viewport = table->viewport()->height();
    // This sets the viewport to whole rows plus half a row. For example, with a row height of 30
    // and a viewport of 280, it adds 15 - 280 % 30 = 5 px, giving 285 = 9 × 30 + 15.
    page->resize(page->width(), page->height() + rowHeight / 2 - viewport % rowHeight);
    // Lets the resize lay out before row positions are read.
    QCoreApplication::processEvents();
    int cut = -1;
    // Finds the first row that starts inside the viewport but ends at or beyond its bottom edge.
    for (int row = 0; row < page->GetGroups().size() && cut < 0; ++row) {
        const QRect cell = table->visualRect(page->GetModel()->index(row, 0));
        if (cell.top() < table->viewport()->height() && cell.bottom() >= table->viewport()->height()) {
            cut = row;
        }
    }
    ASSERT_GE(cut, 0);
    // The click lands 3 px below the row's top, which is still inside the viewport even though the
    // rest of the row is cut off.
    ClickRow(*page, cut, 3);
    // The click binds the row's group even though its buttons stay hidden.
    EXPECT_EQ(page->GetButtonGroupId(), page->GetGroups().at(cut).m_nGroupId);
    EXPECT_FALSE(page->GetDeleteButton()->isVisible());
    EXPECT_FALSE(page->GetEditButton()->isVisible());

    // Scrolled into sight, the row shows them.
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->value() + 1);
    EXPECT_EQ(GroupBesideButtons(*page), page->GetGroups().at(cut).m_nGroupId);
}

TEST_F(DevManageGroupTest, TheDefaultGroupIsNeitherRenamedNorDeleted)
{
    ASSERT_EQ(LoginAdmin(), 0);
    ASSERT_GE(AddGroup("Hall"), 0);
    auto page = MakePage();
    // The default group has id 0 and sits at row 0.
    ASSERT_EQ(RowOf(*page, 0), 0);
    EXPECT_EQ(page->GetGroups().at(0).m_strName, "Default Group");
    // The first refresh makes the default group current without telling anyone.
    EXPECT_EQ(page->GetTable()->currentIndex().row(), 0);

    ClickRow(*page, 0);
    // Edit on the default group posts a message instead of opening the name dialog.
    EXPECT_TRUE(OpensNoDialog([&] { QTest::mouseClick(page->GetEditButton(), Qt::LeftButton); }));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:Cannot edit the default group.")});
    ClearMessages();
    EXPECT_TRUE(OpensNoDialog([&] { QTest::mouseClick(page->GetDeleteButton(), Qt::LeftButton); }));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:Cannot delete the default group.")});
    // A refused delete leaves the buttons in place.
    EXPECT_TRUE(page->GetDeleteButton()->isVisible());
    ClearMessages();
    // Double-clicking the default row opens nothing and posts nothing, unlike a double-click on an
    // ordinary row, which opens the name dialog.
    EXPECT_TRUE(OpensNoDialog(
        [&] { QTest::mouseDClick(page->GetTable()->viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(*page, 0)); }));
    EXPECT_TRUE(Texts().isEmpty());
    EXPECT_TRUE(HasGroup(0));
}

TEST_F(DevManageGroupTest, WithoutGroupRightsAddIsClosedDeleteIsRefusedAndRenamesWork)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int hall = AddGroup("Hall");
    ASSERT_GE(hall, 0);
    // The operator's rights list holds only 100, so the group-managing checks fail for this user.
    ASSERT_EQ(AddOperator("viewer", "Viewer-pass1", {100}), 0);
    ASSERT_EQ(LoginAs("viewer", "Viewer-pass1"), 0);
    auto page = MakePage();
    EXPECT_FALSE(page->IsManageAllowed());
    EXPECT_FALSE(page->GetAddButton()->isEnabled());
    EXPECT_EQ(page->GetAddButton()->toolTip(), QStringLiteral("No Rights"));

    ClickRow(*page, RowOf(*page, hall));
    // The page still asks for confirmation. The service then refuses with the text of 2026, and
    // the group stays listed.
    ClickDelete(*page, true);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + ErrText(2026)});
    EXPECT_TRUE(HasGroup(hall));
    EXPECT_GE(RowOf(*page, hall), 0);

    ClearMessages();
    ClickRow(*page, RowOf(*page, hall));
    ClickEdit(*page, QStringLiteral("Hall east"));
    // A double-click opens the same name dialog as Edit. A stored name of "Hall west" shows the
    // double-click rename landed after the button rename.
    AnswerNextModal(TypeName(QStringLiteral("Hall west")));
    QTest::mouseDClick(page->GetTable()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       RowPoint(*page, RowOf(*page, hall)));
    CGroupBean stored;
    ASSERT_EQ(Service()->GroupGetElement(hall, stored), 0);
    EXPECT_EQ(stored.m_strName, "Hall west");
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();

    // With the right back, the tool strip opens again.
    ASSERT_EQ(LoginAdmin(), 0);
    // ResetForUser re-reads the rights of the admin, who is logged in again, and reopens the Add
    // button.
    page->ResetForUser();
    EXPECT_TRUE(page->GetAddButton()->isEnabled());
    EXPECT_TRUE(page->GetAddButton()->toolTip().isEmpty());
}

TEST_F(DevManageGroupTest, OnlyGroupListEventsReloadTheList)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int hall = AddGroup("Hall");
    auto page = MakePage();
    // Flushes any reloads from page creation before the count is taken.
    QCoreApplication::processEvents();
    const int before = page->GetRefreshCount();
    page->Update(CEventBean(20, 1, 0, hall, 0));
    page->Update(CEventBean(0, 1, 0, 0, 0));
    page->Update(CEventBean(17, 1, 0, 0, 0));
    // Delivered in posting order: once the list event is handled, the others were too.
    page->Update(CEventBean(19, 0, 1, hall, 0));
    ASSERT_TRUE(WaitUntil([&] { return page->GetRefreshCount() > before; }));
    // A later stray reload would be processed here and break the exact count of one.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->GetRefreshCount(), before + 1);
}

TEST_F(DevManageGroupTest, AfterDeletingTheCurrentGroupNoRowIsCurrentAndTheMemberPaneIsEmpty)
{
    ASSERT_EQ(LoginAdmin(), 0);
    unsigned long long cameraId = 0;
    int hall = -1;
    // Adds a recorder channel named "Gate", placed in a group whose id comes back in hall.
    ASSERT_NO_FATAL_FAILURE(AddRecorderChannel("127.0.30.1", "Gate", cameraId, hall));
    auto page = MakePage();
    GroupShowDev members;
    // Selecting a row now sends its group id to the member pane, which lists the cameras in that
    // group.
    QObject::connect(page.get(), &DevManageGroup::sendGroupId, &members, &GroupShowDev::showCamera);
    ClickRow(*page, RowOf(*page, hall));
    ASSERT_EQ(members.GetGroupId(), hall);
    ASSERT_FALSE(members.GetRows().isEmpty());

    ClickDelete(*page, true);
    ASSERT_FALSE(HasGroup(hall));
    // No row is current after the delete, so no other group is sent on to the member pane.
    EXPECT_FALSE(page->GetTable()->currentIndex().isValid());
    EXPECT_TRUE(WaitUntil([&] { return members.GetRows().isEmpty(); }));
    // The pane keeps the deleted group's id while showing no rows.
    EXPECT_EQ(members.GetGroupId(), hall);
}
