// The user management page on the real service: who is listed per session, deleting with oneself in
// the selection, which user Edit opens, the check-all header under a filter, empty selections, and
// Add and Delete without right 1000.
#include "api/api_service.h"
#include "gui/common/table_view_ex.h"
#include "gui/users/user_form.h"
#include "gui/users/user_info.h"
#include "gui/users/user_model.h"
#include "gui/users/users_test_env.h"
#include "records/api_data_user.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Fixture for the user page: on top of the shared users environment it adds four users at two
// levels, so each session sees a different slice of the list.
class UserFormTest : public UsersTest
{
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // adm is level 1 with right 1000 and adm2 is level 1 without it; op1 and op2 are level 2
        // with no rights. Each insert must return 0, because later expectations compare exact name
        // lists.
        ASSERT_EQ(AddUser("adm", "pw-adm", 1, {1000}), 0);
        ASSERT_EQ(AddUser("adm2", "pw-adm2", 1, {}), 0);
        ASSERT_EQ(AddUser("op1", "pw-op1", 2, {}), 0);
        ASSERT_EQ(AddUser("op2", "pw-op2", 2, {}), 0);
    }

    // Builds the page, calls ResetForUser so it loads for whoever is logged in, and shows it, so
    // that button and header clicks land on laid-out widgets.
    std::unique_ptr<UserForm> MakePage()
    {
        auto page = std::make_unique<UserForm>();
        page->resize(654, 469);
        page->ResetForUser();
        page->show();
        return page;
    }

    // Queries the service afresh on every call, so it sees deletions made through the page; it
    // returns -1 when no user has that name, which the tests use to prove a user is gone.
    int IdOf(const std::string& name)
    {
        std::list<CUserBean> users;
        EXPECT_EQ(Service()->UserQueryElement(users), 0);
        for (const CUserBean& user : users) {
            if (user.m_strName == name) {
                return user.m_nUserId;
            }
        }
        return -1;
    }
};

// The page's users in the order Users() yields them; the sort test expects this order to follow
// the view's sorting.
QStringList Names(const UserForm& page)
{
    QStringList names;
    for (const CUserBean& user : page.Users()) {
        names.append(QString::fromStdString(user.m_strName));
    }
    return names;
}

// Looks a button up by its exact visible text and returns null when none matches.
QPushButton* Button(const UserForm& page, const QString& text)
{
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

TableViewEx* Table(const UserForm& page)
{
    return page.findChild<TableViewEx*>();
}

}  // namespace

// One page is reused across three logins, so ResetForUser must reload the list for the new
// session; leftover rows would show up as a mismatch.
TEST_F(UserFormTest, EachSessionListsTheUsersBelowItAndItself)
{
    const struct {
        const char* user;
        const char* password;
        QStringList names;
    } cases[] = {
        {"admin", nullptr, {"admin", "adm", "adm2", "op1", "op2"}},
        {"adm", "pw-adm", {"adm", "op1", "op2"}},
        {"op1", "pw-op1", {"op1"}},
    };
    const auto page = MakePage();
    for (const auto& c : cases) {
        // A null password in the table stands for the administrator's, taken from AdminPassword().
        ASSERT_EQ(LoginAs(c.user, c.password == nullptr ? AdminPassword() : c.password), 0);
        page->ResetForUser();
        EXPECT_EQ(Names(*page), c.names) << c.user;
        // The view's row count must match the page's list, so the model and Users() agree after
        // each reset.
        EXPECT_EQ(Table(*page)->model()->rowCount(), c.names.size());
    }
    // Before any login (the page's first load) the session's level is -1: everyone.
    ASSERT_EQ(Service()->SessionLogout(), 0);
    // Built without MakePage, so only the constructor loads the list here.
    UserForm fresh;
    EXPECT_EQ(Names(fresh).size(), 5);
}

TEST_F(UserFormTest, DeletingASelectionWithOneselfDeletesTheOthersAndSaysWhoWasSkipped)
{
    ASSERT_EQ(LoginAs("adm", "pw-adm"), 0);
    const auto page = MakePage();
    // Checks go straight into the model's checked set by id, not through clicks on the table.
    page->Model()->Checked().Check(IdOf("adm"));
    page->Model()->Checked().Check(IdOf("op1"));
    // The handler is queued before the click because the click opens a modal confirmation; accept
    // answers Yes.
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    QTest::mouseClick(Button(*page, QStringLiteral("Delete")), Qt::LeftButton);
    // op1 is gone while adm is kept, the list is reloaded without op1, the checks are cleared, and
    // exactly one message names the skipped user.
    EXPECT_EQ(IdOf("op1"), -1);
    EXPECT_NE(IdOf("adm"), -1);
    EXPECT_EQ(Names(*page), (QStringList{"adm", "op2"}));
    EXPECT_TRUE(page->Model()->Checked().IsEmpty());
    EXPECT_EQ(TakeMessages(),
              QStringList{QStringLiteral("Skip deleting user(adm), cause: users cannot delete themselves.")});

    // The name is told whole, however long.
    const std::string longName = "Warehouse_Monitoring_Workstation";
    ASSERT_EQ(longName.size(), 32u);
    // Level 1 with right 1000, so the new user may delete at all; logging in as it makes it the
    // one deleting itself.
    ASSERT_EQ(AddUser(longName, "pw-long", 1, {1000}), 0);
    ASSERT_EQ(LoginAs(longName, "pw-long"), 0);
    page->ResetForUser();
    page->Model()->Checked().Check(IdOf(longName));
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    QTest::mouseClick(Button(*page, QStringLiteral("Delete")), Qt::LeftButton);
    EXPECT_EQ(TakeMessages().join(QLatin1Char('|')).toStdString(),
              "Skip deleting user(Warehouse_Monitoring_Workstation), cause: users cannot delete themselves.");
    // Back to adm so the remaining sections run with adm's list of adm and op2.
    ASSERT_EQ(LoginAs("adm", "pw-adm"), 0);
    page->ResetForUser();

    // Only oneself: asked, nothing deleted, the same message.
    page->Model()->Checked().Check(IdOf("adm"));
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    QTest::mouseClick(Button(*page, QStringLiteral("Delete")), Qt::LeftButton);
    EXPECT_EQ(Names(*page), (QStringList{"adm", "op2"}));
    EXPECT_EQ(TakeMessages().size(), 1);

    // "No" deletes nothing and keeps the checks.
    page->Model()->Checked().Check(IdOf("op2"));
    // reject answers No to the confirmation.
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
    QTest::mouseClick(Button(*page, QStringLiteral("Delete")), Qt::LeftButton);
    EXPECT_NE(IdOf("op2"), -1);
    EXPECT_TRUE(page->Model()->Checked().IsChecked(IdOf("op2")));
}

TEST_F(UserFormTest, EditOpensTheFirstCheckedUserInDisplayedOrderAndNothingWithoutAChoice)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const auto page = MakePage();
    // Nothing checked: Edit does nothing, Delete says so.
    QTest::mouseClick(Button(*page, QStringLiteral("Edit")), Qt::LeftButton);
    QTest::mouseClick(Button(*page, QStringLiteral("Delete")), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Please select one or more users.")});

    // Sorted by name, descending: op2 comes before adm2 on screen although adm2 was checked first.
    page->Model()->sort(UserModel::kNameColumn, Qt::DescendingOrder);
    EXPECT_EQ(Names(*page), (QStringList{"op2", "op1", "admin", "adm2", "adm"}));
    page->Model()->Checked().Check(IdOf("adm2"));
    page->Model()->Checked().Check(IdOf("op2"));
    std::string opened;
    // The handler records which user the editor opened and cancels it.
    AnswerNextModal([&opened](QWidget* dialog) {
        auto* editor = qobject_cast<UserInfo*>(dialog);
        ASSERT_NE(editor, nullptr);
        opened = editor->User().m_strName;
        editor->reject();
    });
    QTest::mouseClick(Button(*page, QStringLiteral("Edit")), Qt::LeftButton);
    EXPECT_EQ(opened, "op2");
    // Cancelled: list and checks as they were.
    EXPECT_EQ(page->Model()->Checked().Count(), 2);

    // A saved edit reloads and clears the checks; the sort stays.
    AnswerNextModal([](QWidget* dialog) { qobject_cast<UserInfo*>(dialog)->on_btnOK_clicked(); });
    QTest::mouseClick(Button(*page, QStringLiteral("Edit")), Qt::LeftButton);
    EXPECT_TRUE(page->Model()->Checked().IsEmpty());
    EXPECT_EQ(Names(*page), (QStringList{"op2", "op1", "admin", "adm2", "adm"}));
}

// The filter "op" leaves op1 and op2 on screen; the click point is 5 pixels into section 0 at half
// the header's height, the check column.
TEST_F(UserFormTest, TheCheckAllHeaderChecksTheFilteredRowsOnly)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const auto page = MakePage();
    page->onFilter(QStringLiteral("op"));
    QHeaderView* header = Table(*page)->horizontalHeader();
    const QPoint checkSection(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, checkSection);
    // The ids come back in list order, op1 then op2.
    EXPECT_EQ(page->Model()->Checked().Ids(), (QList<int>{IdOf("op1"), IdOf("op2")}));
    // Not every user is checked: a second press checks the shown rows again.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, checkSection);
    EXPECT_EQ(page->Model()->Checked().Ids(), (QList<int>{IdOf("op1"), IdOf("op2")}));
    // Without the filter every user is checked, and the next press clears them.
    page->onFilter(QString());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, checkSection);
    // With all five shown, one press checks everyone and the next clears them all.
    EXPECT_EQ(page->Model()->Checked().Count(), 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, checkSection);
    EXPECT_TRUE(page->Model()->Checked().IsEmpty());
}

TEST_F(UserFormTest, WithoutRight1000AddAndDeleteAreOffAndTheServiceRefusesChanges)
{
    // adm2 is level 1 but lacks right 1000.
    ASSERT_EQ(LoginAs("adm2", "pw-adm2"), 0);
    const auto page = MakePage();
    for (const char* text : {"Add", "Delete"}) {
        QPushButton* button = Button(*page, QString::fromLatin1(text));
        EXPECT_FALSE(button->isEnabled()) << text;
        EXPECT_EQ(button->toolTip(), QStringLiteral("No Rights")) << text;
    }
    QPushButton* edit = Button(*page, QStringLiteral("Edit"));
    // Edit stays usable without the right and has no tooltip.
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(edit->toolTip().isEmpty());
    // A double click still opens the editor; saving another user is refused by the service.
    page->Model()->Checked().Check(IdOf("op1"));
    AnswerNextModal([](QWidget* dialog) {
        auto* editor = qobject_cast<UserInfo*>(dialog);
        // OK is pressed first; the service refuses, so the editor stays open and reject closes it.
        editor->on_btnOK_clicked();
        editor->reject();
    });
    // The double-click handler is called directly with row 0, column 1 of the page's model.
    page->on_tableView_doubleClicked(page->Model()->index(0, 1));
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("You do not have permission.")});

    // After switching to adm, ResetForUser re-reads the rights, so Add is enabled and Delete has
    // no tooltip.
    ASSERT_EQ(LoginAs("adm", "pw-adm"), 0);
    page->ResetForUser();
    EXPECT_TRUE(Button(*page, QStringLiteral("Add"))->isEnabled());
    EXPECT_TRUE(Button(*page, QStringLiteral("Delete"))->toolTip().isEmpty());
}
