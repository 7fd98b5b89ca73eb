// The user editor and its permission table on the real service: the levels offered, the checks, what
// a save writes (password kept or replaced, rights per camera and device), editing oneself, and the
// table's clicks, header and trees.
#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/tree_view_ex.h"
#include "gui/devices/device_panel.h"
#include "gui/users/privilege_model.h"
#include "gui/users/privilege_view.h"
#include "gui/users/user_info.h"
#include "gui/users/user_rules.h"
#include "gui/users/users_test_env.h"
#include "records/api_data_user.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

namespace {

// All bits set; passed where a camera or device id goes, and the answers table expects 1 whenever
// the right is held at all, even with exclusions or a single grant.
constexpr unsigned long long kAny = ~0ULL;

// Fixture for the editor: helpers to read stored users back and to open the dialog in add or edit
// mode.
class UserInfoTest : public UsersTest
{
protected:
    // The stored user of this name, as the service hands it out.
    CUserBean Stored(const std::string& name)
    {
        std::list<CUserBean> users;
        EXPECT_EQ(Service()->UserQueryElement(users), 0);
        for (const CUserBean& user : users) {
            if (user.m_strName == name) {
                return user;
            }
        }
        // A default bean when no user matches; Exists relies on it carrying an id below zero.
        return CUserBean();
    }
    bool Exists(const std::string& name) { return Stored(name).m_nUserId >= 0; }
    // The administrator logged in and the stand-in recorder's channel 1 imported as "Gate".
    void LoginWithGate(unsigned long long* gate)
    {
        // Logs in as administrator and imports channel 1 as "Gate", writing the camera's id into
        // *gate; the group id is filled in but not used.
        ASSERT_EQ(LoginAdmin(), 0);
        int group = -1;
        ASSERT_NO_FATAL_FAILURE(AddRecorderChannel("127.0.30.1", "Gate", *gate, group));
    }

    // The editor for this user (null: add), shown at its form's size.
    std::unique_ptr<UserInfo> Open(CUserBean* user)
    {
        // A null user opens the dialog in add mode; showing it lets isVisible checks and mouse
        // clicks work.
        auto dialog = std::make_unique<UserInfo>(user);
        dialog->resize(760, 600);
        dialog->show();
        return dialog;
    }
};

// The dialog's first combo box, which the tests treat as the level list.
QComboBox* Levels(const UserInfo& dialog)
{
    return dialog.findChild<QComboBox*>();
}

// Looks a line edit up by its object name.
QLineEdit* Edit(const UserInfo& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* Button(const UserInfo& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

QStringList LevelTexts(const UserInfo& dialog)
{
    QStringList texts;
    for (int i = 0; i < Levels(dialog)->count(); ++i) {
        texts.append(Levels(dialog)->itemText(i));
    }
    return texts;
}

// Fills both fields with the same text, so the mismatch check passes.
void SetPasswords(const UserInfo& dialog, const QString& password)
{
    Edit(dialog, "editPassword")->setText(password);
    Edit(dialog, "editConfirm")->setText(password);
}

// The permission table, found by its object name.
PrivilegeView* Table(const UserInfo& dialog)
{
    return dialog.findChild<PrivilegeView*>(QStringLiteral("oPrivilege"));
}

GroupPanel* Cameras(const UserInfo& dialog)
{
    return dialog.findChild<GroupPanel*>(QStringLiteral("oCamera"));
}

DevicePanel* Devices(const UserInfo& dialog)
{
    return dialog.findChild<DevicePanel*>(QStringLiteral("oDevice"));
}

// Index of the row whose right code matches, or -1 when the level does not offer it, which then
// yields an invalid model index.
int RowOf(const UserInfo& dialog, int code)
{
    for (int row = 0; row < dialog.RightRows().size(); ++row) {
        if (dialog.RightRows().at(row).first == code) {
            return row;
        }
    }
    return -1;
}

// A click on the row's name, as the operator picks a right.
void ClickRow(const UserInfo& dialog, int code)
{
    // Column 2 holds the right's name, so clicking its centre selects the row without touching its
    // check box.
    PrivilegeView* view = Table(dialog);
    const QRect rect = view->visualRect(view->model()->index(RowOf(dialog, code), 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// A click on the row's check box.
void ClickCheck(const UserInfo& dialog, int code)
{
    // Builds the same style option the view would use, with the check indicator and the current
    // state, so the style reports where the box is drawn; the click then goes through the view's
    // real toggle path.
    PrivilegeView* view = Table(dialog);
    const QModelIndex index = view->model()->index(RowOf(dialog, code), 0);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

bool RowChecked(const UserInfo& dialog, int code)
{
    // Reads the rows' checks from the model's checked codes.
    return dialog.Model()->CheckedCodes().contains(code);
}

QList<unsigned long long> AllCameras(const UserInfo& dialog)
{
    // GetAllCameras fills a std::list; it is converted so it can be compared with QList results.
    std::list<unsigned long long> all;
    Cameras(dialog)->GetAllCameras(all);
    return QList<unsigned long long>(all.begin(), all.end());
}

// The operator leaves exactly these cameras checked in the tree.
void CheckCameras(const UserInfo& dialog, const QList<unsigned long long>& ids)
{
    // Setting the checks alone is not enough: the dialog reacts to tree_clicked, so the signal is
    // emitted as a click would.
    Cameras(dialog)->SetCheckedCameras(ids);
    Q_EMIT Cameras(dialog)->tree_clicked();
}

}  // namespace

// Each case logs in, opens the editor for a stored user or for adding, and checks the levels
// offered, the one selected, and whether the level and name can be changed.
TEST_F(UserInfoTest, TheLevelListFollowsTheOwnLevelAndTheMode)
{
    ASSERT_EQ(AddUser("adm", "pw-adm", 1, {1000}), 0);
    ASSERT_EQ(AddUser("op", "pw-op", 2, {}), 0);
    const QString super = QStringLiteral("Super Administrator");
    const QString admin = QStringLiteral("Administrator");
    const QString oper = QStringLiteral("Operator");
    const struct {
        const char* login;
        const char* password;
        const char* edited;  // null: add
        QStringList levels;
        QString selected;
        bool enabled;
    } cases[] = {
        {"admin", nullptr, nullptr, {admin, oper}, admin, true},
        {"adm", "pw-adm", nullptr, {oper}, oper, true},
        {"admin", nullptr, "adm", {admin, oper}, admin, true},
        {"adm", "pw-adm", "op", {oper}, oper, true},
        {"adm", "pw-adm", "adm", {admin, oper}, admin, false},
        {"admin", nullptr, "admin", {super, admin, oper}, super, false},
        {"op", "pw-op", "op", {oper}, oper, false},
        {"op", "pw-op", nullptr, {}, QString(), true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(LoginAs(c.login, c.password == nullptr ? AdminPassword() : c.password), 0) << c.login;
        // A default bean stands in for add mode only in the sense that its address is not passed;
        // the stored copy is passed when editing.
        CUserBean edited = c.edited == nullptr ? CUserBean() : Stored(c.edited);
        const auto dialog = Open(c.edited == nullptr ? nullptr : &edited);
        EXPECT_EQ(LevelTexts(*dialog), c.levels) << c.login << " " << (c.edited ? c.edited : "(add)");
        EXPECT_EQ(Levels(*dialog)->currentText(), c.selected) << c.login;
        EXPECT_EQ(Levels(*dialog)->isEnabled(), c.enabled) << c.login;
        // The name field is enabled exactly when the level list is.
        EXPECT_EQ(Edit(*dialog, "editUsername")->isEnabled(), c.enabled) << c.login;
        // The confirm button reads Add in add mode and OK when editing.
        EXPECT_EQ(Button(*dialog, c.edited == nullptr ? QStringLiteral("Add") : QStringLiteral("OK")) != nullptr, true);
    }
}

TEST_F(UserInfoTest, ChecksRunInOrderAndAnOperatorMayHaveAnEmptyPassword)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const auto dialog = Open(nullptr);
    QPushButton* add = Button(*dialog, QStringLiteral("Add"));
    ASSERT_NE(add, nullptr);
    // The checks run in this order: name first, then the match of the two passwords, then the
    // password required for an administrator, which is the level selected by default here.
    const struct {
        const char* name;
        const char* password;
        const char* confirm;
        const char* message;
    } cases[] = {
        {"", "a", "b", "Please enter a username."},
        {"adm", "a", "b", "The passwords entered are not the same. Please try again."},
        {"adm", "", "", "The admin password must be set."},
    };
    for (const auto& c : cases) {
        Edit(*dialog, "editUsername")->setText(QString::fromUtf8(c.name));
        Edit(*dialog, "editPassword")->setText(QString::fromUtf8(c.password));
        Edit(*dialog, "editConfirm")->setText(QString::fromUtf8(c.confirm));
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(TakeMessages(), QStringList{QString::fromUtf8(c.message)}) << c.name;
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_FALSE(Exists("adm"));

    // An Operator with no password is stored, and logs in with the empty text.
    Edit(*dialog, "editUsername")->setText(QStringLiteral("quiet"));
    // The level list carries the level values as item data, so findData picks a level by its
    // value.
    Levels(*dialog)->setCurrentIndex(Levels(*dialog)->findData(UserRules::kOperator));
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(TakeMessages().isEmpty());
    // The empty password logs in and any other text does not.
    EXPECT_EQ(LoginAs("quiet", ""), 0);
    EXPECT_NE(LoginAs("quiet", "x"), 0);

    // Raised to Administrator with the fields as handed out: the stored password may be empty.
    ASSERT_EQ(LoginAdmin(), 0);
    CUserBean quiet = Stored("quiet");
    const auto edit = Open(&quiet);
    // The password field shows the placeholder from UserRules, not the stored password.
    EXPECT_EQ(Edit(*edit, "editPassword")->text(), UserRules::StoredPasswordPlaceholder());
    Levels(*edit)->setCurrentIndex(Levels(*edit)->findData(UserRules::kAdmin));
    QTest::mouseClick(Button(*edit, QStringLiteral("OK")), Qt::LeftButton);
    // Raising to Administrator with the placeholder untouched is refused because the stored
    // password is empty, and the level stays Operator.
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("The admin password must be set.")});
    EXPECT_EQ(Stored("quiet").m_nLevel, UserRules::kOperator);
    // With a typed one it goes.
    SetPasswords(*edit, QStringLiteral("now-set"));
    QTest::mouseClick(Button(*edit, QStringLiteral("OK")), Qt::LeftButton);
    EXPECT_EQ(edit->result(), QDialog::Accepted);
    EXPECT_EQ(Stored("quiet").m_nLevel, UserRules::kAdmin);
    EXPECT_EQ(LoginAs("quiet", "now-set"), 0);
}

TEST_F(UserInfoTest, UntouchedPasswordFieldsKeepThePasswordAndATypedOneReplacesIt)
{
    // op starts at level 2 with right 100 and the password first-pw.
    ASSERT_EQ(AddUser("op", "first-pw", 2, {100}), 0);
    ASSERT_EQ(LoginAdmin(), 0);
    CUserBean op = Stored("op");
    {
        const auto dialog = Open(&op);
        // A rights-only edit.
        ClickCheck(*dialog, 101);
        EXPECT_TRUE(RowChecked(*dialog, 101));
        QTest::mouseClick(Button(*dialog, QStringLiteral("OK")), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    // Right 101 was added and the old password still logs in, so an untouched placeholder keeps
    // the password.
    EXPECT_EQ(Stored("op").m_oPermissionMap.count(101), 1U);
    EXPECT_EQ(LoginAs("op", "first-pw"), 0);
    EXPECT_EQ(Service()->SessionQueryUserPermission(101, kAny), 1);

    ASSERT_EQ(LoginAdmin(), 0);
    // Reloaded, since the bean handed to the first dialog predates the save.
    op = Stored("op");
    {
        const auto dialog = Open(&op);
        SetPasswords(*dialog, QStringLiteral("second-pw"));
        QTest::mouseClick(Button(*dialog, QStringLiteral("OK")), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    // A typed password replaces the stored one: the old one fails and the new one works.
    EXPECT_NE(LoginAs("op", "first-pw"), 0);
    EXPECT_EQ(LoginAs("op", "second-pw"), 0);
}

TEST_F(UserInfoTest, EditingOneselfChangesOnlyThePassword)
{
    // adm holds rights 1000 and 100 and is logged in as itself.
    ASSERT_EQ(AddUser("adm", "old-pw", 1, {1000, 100}), 0);
    ASSERT_EQ(LoginAs("adm", "old-pw"), 0);
    CUserBean self = Stored("adm");
    const auto dialog = Open(&self);
    EXPECT_TRUE(dialog->IsEditingSelf());
    EXPECT_FALSE(Levels(*dialog)->isEnabled());
    EXPECT_FALSE(Edit(*dialog, "editUsername")->isEnabled());
    // No rows are offered when editing oneself.
    EXPECT_EQ(Table(*dialog)->model()->rowCount(), 0);
    // The header does nothing for oneself.
    dialog->onTableViewHeaderClicked(0);
    EXPECT_EQ(dialog->User().m_oPermissionMap.size(), 2U);
    SetPasswords(*dialog, QStringLiteral("new-pw"));
    QTest::mouseClick(Button(*dialog, QStringLiteral("OK")), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(TakeMessages().isEmpty());
    const CUserBean stored = Stored("adm");
    // After the save the level and both rights are unchanged and only the password is new.
    EXPECT_EQ(stored.m_nLevel, UserRules::kAdmin);
    EXPECT_EQ(stored.m_oPermissionMap.size(), 2U);
    EXPECT_EQ(LoginAs("adm", "new-pw"), 0);
}

TEST_F(UserInfoTest, APasswordThatCannotBeStoredIsRefusedAndNothingIsWritten)
{
    ASSERT_EQ(AddUser("op", "kept-pw", 2, {}), 0);
    ASSERT_EQ(LoginAdmin(), 0);
    CUserBean op = Stored("op");
    const auto dialog = Open(&op);
    // The service refuses this password with "Invalid parameter."; the rename typed in the same
    // edit is not stored either, and the old password still works.
    SetPasswords(*dialog, QStringLiteral("bad\x01pw"));
    Edit(*dialog, "editUsername")->setText(QStringLiteral("renamed"));
    QTest::mouseClick(Button(*dialog, QStringLiteral("OK")), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Invalid parameter.")});
    EXPECT_TRUE(Exists("op"));
    EXPECT_FALSE(Exists("renamed"));
    EXPECT_EQ(LoginAs("op", "kept-pw"), 0);
}

TEST_F(UserInfoTest, AnOperatorHasNoLevelToGiveAndAddsNobody)
{
    ASSERT_EQ(AddUser("op", "pw-op", 2, {}), 0);
    ASSERT_EQ(LoginAs("op", "pw-op"), 0);
    const auto dialog = Open(nullptr);
    // A level 2 user has no level to offer, and Add ends with the service refusing the new user.
    EXPECT_EQ(Levels(*dialog)->count(), 0);
    Edit(*dialog, "editUsername")->setText(QStringLiteral("sneaky"));
    QTest::mouseClick(Button(*dialog, QStringLiteral("Add")), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Invalid parameter.")});
    EXPECT_FALSE(Exists("sneaky"));
}

TEST_F(UserInfoTest, AnotherAdministratorsRefusalIsShownAndTheDialogStays)
{
    // adm is level 1 without right 1000, so renaming op is refused by the service, the message is
    // shown, and the dialog stays open.
    ASSERT_EQ(AddUser("adm", "pw-adm", 1, {}), 0);
    ASSERT_EQ(AddUser("op", "pw-op", 2, {}), 0);
    ASSERT_EQ(LoginAs("adm", "pw-adm"), 0);
    CUserBean op = Stored("op");
    const auto dialog = Open(&op);
    Edit(*dialog, "editUsername")->setText(QStringLiteral("op-renamed"));
    QTest::mouseClick(Button(*dialog, QStringLiteral("OK")), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("You do not have permission.")});
    EXPECT_TRUE(Exists("op"));
}

TEST_F(UserInfoTest, RowsFollowTheLevelAndAChangeOfLevelDropsTheEdits)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const auto dialog = Open(nullptr);
    // Adding at Administrator offers 18 rows, all checked.
    EXPECT_EQ(dialog->RightRows().size(), 18);
    EXPECT_EQ(dialog->Model()->CheckedCodes().size(), 18);
    ClickCheck(*dialog, 1000);
    EXPECT_FALSE(RowChecked(*dialog, 1000));
    EXPECT_EQ(dialog->User().m_oPermissionMap.count(1000), 0U);
    // Switching to Operator offers 13 rows with none checked and empties the rights, dropping the
    // earlier uncheck of 1000.
    Levels(*dialog)->setCurrentIndex(Levels(*dialog)->findData(UserRules::kOperator));
    EXPECT_EQ(dialog->RightRows().size(), 13);
    EXPECT_TRUE(dialog->Model()->CheckedCodes().isEmpty());
    EXPECT_TRUE(dialog->User().m_oPermissionMap.empty());
    // Back at Administrator all 18 rights return, 1000 included.
    Levels(*dialog)->setCurrentIndex(Levels(*dialog)->findData(UserRules::kAdmin));
    EXPECT_EQ(dialog->User().m_oPermissionMap.size(), 18U);
    EXPECT_TRUE(RowChecked(*dialog, 1000));

    // A held right's box drops it with its list, and brings it back with an empty one.
    ClickCheck(*dialog, 100);
    EXPECT_FALSE(RowChecked(*dialog, 100));
    EXPECT_EQ(dialog->User().m_oPermissionMap.count(100), 0U);
    ClickCheck(*dialog, 100);
    EXPECT_TRUE(RowChecked(*dialog, 100));
    EXPECT_TRUE(dialog->User().m_oPermissionMap.at(100).m_oResourceList.empty());

    // The header: all checked, so none; then all again.
    QHeaderView* header = Table(*dialog)->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_TRUE(dialog->Model()->CheckedCodes().isEmpty());
    EXPECT_TRUE(dialog->User().m_oPermissionMap.empty());
    ClickCheck(*dialog, 101);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(dialog->Model()->CheckedCodes().size(), 18);
    EXPECT_EQ(dialog->User().m_oPermissionMap.size(), 18U);
    // The check clicks never selected a row, and both trees are expected to stay hidden.
    EXPECT_FALSE(Cameras(*dialog)->isVisible());
    EXPECT_FALSE(Devices(*dialog)->isVisible());
}

TEST_F(UserInfoTest, RowsShowTheirTreeAndGlobalRowsNone)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const auto dialog = Open(nullptr);
    EXPECT_FALSE(Cameras(*dialog)->isVisible());
    EXPECT_FALSE(Devices(*dialog)->isVisible());
    const struct {
        int code;
        bool cameras;
        bool devices;
    } cases[] = {{100, true, false}, {700, false, true}, {1000, false, false},
                 {800, true, false}, {701, false, true}, {1101, false, false}};
    for (const auto& c : cases) {
        ClickRow(*dialog, c.code);
        EXPECT_EQ(dialog->CurrentRight(), c.code);
        EXPECT_EQ(Cameras(*dialog)->isVisible(), c.cameras) << c.code;
        EXPECT_EQ(Devices(*dialog)->isVisible(), c.devices) << c.code;
    }
}

TEST_F(UserInfoTest, PerCameraRightsAreStoredAsExclusionsOrGrantsAndTheServiceAnswersByThem)
{
    unsigned long long gate = 0;
    ASSERT_NO_FATAL_FAILURE(LoginWithGate(&gate));

    // Level 1: every row and every camera checked; two unchecked become exclusions.
    unsigned long long second = 0;
    unsigned long long third = 0;
    {
        const auto dialog = Open(nullptr);
        const QList<unsigned long long> all = AllCameras(*dialog);
        // Gate in "Hall", and the recorder's own channels.
        ASSERT_GE(all.size(), 3);
        ASSERT_TRUE(all.contains(gate));
        ClickRow(*dialog, 100);
        QList<unsigned long long> checked;
        Cameras(*dialog)->GetCheckedCameras(checked);
        EXPECT_EQ(checked, all);
        QList<unsigned long long> kept = all;
        kept.removeAll(gate);
        second = kept.takeFirst();
        third = kept.first();
        CheckCameras(*dialog, kept);
        const std::list<unsigned long long>& excluded = dialog->User().m_oPermissionMap.at(100).m_oResourceList;
        // Compared as sets, so the order of the exclusions does not matter.
        EXPECT_EQ(QSet<unsigned long long>(excluded.begin(), excluded.end()), (QSet<unsigned long long>{gate, second}));
        Edit(*dialog, "editUsername")->setText(QStringLiteral("adm"));
        SetPasswords(*dialog, QStringLiteral("pw-adm"));
        QTest::mouseClick(Button(*dialog, QStringLiteral("Add")), Qt::LeftButton);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    // Level 2: checking one camera of a right not held grants that camera alone.
    {
        const auto dialog = Open(nullptr);
        Levels(*dialog)->setCurrentIndex(Levels(*dialog)->findData(UserRules::kOperator));
        ClickRow(*dialog, 101);
        QList<unsigned long long> checked;
        Cameras(*dialog)->GetCheckedCameras(checked);
        EXPECT_TRUE(checked.isEmpty());
        EXPECT_FALSE(RowChecked(*dialog, 101));
        CheckCameras(*dialog, {gate});
        EXPECT_TRUE(RowChecked(*dialog, 101));
        EXPECT_EQ(dialog->User().m_oPermissionMap.at(101).m_oResourceList, std::list<unsigned long long>{gate});
        // 1101 is a global right, so its box alone grants it.
        ClickCheck(*dialog, 1101);
        Edit(*dialog, "editUsername")->setText(QStringLiteral("op"));
        SetPasswords(*dialog, QStringLiteral("pw-op"));
        QTest::mouseClick(Button(*dialog, QStringLiteral("Add")), Qt::LeftButton);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    // adm (level 1) is refused only on Gate and second for 100 and holds 101 everywhere; op (level
    // 2) holds 101 only on Gate, not 100, and 1101 but not 1000.
    const struct {
        const char* user;
        const char* password;
        int right;
        unsigned long long resource;
        int held;
    } answers[] = {
        {"adm", "pw-adm", 100, gate, 0}, {"adm", "pw-adm", 100, second, 0}, {"adm", "pw-adm", 100, third, 1},
        {"adm", "pw-adm", 100, kAny, 1}, {"adm", "pw-adm", 101, gate, 1},   {"adm", "pw-adm", 1000, kAny, 1},
        {"op", "pw-op", 101, gate, 1},   {"op", "pw-op", 101, second, 0},   {"op", "pw-op", 101, kAny, 1},
        {"op", "pw-op", 100, gate, 0},   {"op", "pw-op", 1101, kAny, 1},    {"op", "pw-op", 1000, kAny, 0},
    };
    for (const auto& a : answers) {
        ASSERT_EQ(LoginAs(a.user, a.password), 0) << a.user;
        EXPECT_EQ(Service()->SessionQueryUserPermission(a.right, a.resource), a.held)
            << a.user << " " << a.right << " " << a.resource;
    }
}

TEST_F(UserInfoTest, AClickInATreeThatChangesNoCheckChangesNoRight)
{
    unsigned long long gate = 0;
    ASSERT_NO_FATAL_FAILURE(LoginWithGate(&gate));
    const auto dialog = Open(nullptr);
    Levels(*dialog)->setCurrentIndex(Levels(*dialog)->findData(UserRules::kOperator));
    ClickRow(*dialog, 101);
    ASSERT_TRUE(Cameras(*dialog)->isVisible());
    // A click on a camera's name: the tree reports it, no check changed.
    TreeViewEx* tree = Cameras(*dialog)->GetTreeView();
    tree->expandAll();
    QModelIndex camera;
    for (int row = 0; row < tree->model()->rowCount() && !camera.isValid(); ++row) {
        const QModelIndex top = tree->model()->index(row, 0);
        if (tree->model()->rowCount(top) > 0) {
            camera = tree->model()->index(0, 0, top);
        }
    }
    ASSERT_TRUE(camera.isValid());
    // A click on the name reports the tree but changes no check, so 101 stays unheld and absent
    // from the map.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(camera).center());
    QList<unsigned long long> checked;
    Cameras(*dialog)->GetCheckedCameras(checked);
    ASSERT_TRUE(checked.isEmpty());
    EXPECT_FALSE(RowChecked(*dialog, 101));
    EXPECT_EQ(dialog->User().m_oPermissionMap.count(101), 0U);

    // Held everywhere at level 1: a click keeps the right without exclusions.
    Levels(*dialog)->setCurrentIndex(Levels(*dialog)->findData(1));
    ClickRow(*dialog, 100);
    const std::list<unsigned long long> none;
    // At level 1 right 100 is held everywhere; a tree click that changes nothing keeps it with no
    // exclusions.
    Q_EMIT Cameras(*dialog)->tree_clicked();
    EXPECT_EQ(dialog->User().m_oPermissionMap.at(100).m_oResourceList, none);
    // A changed check still applies.
    CheckCameras(*dialog, {gate});
    // Checking Gate alone excludes every other camera, so the list is one shorter than all
    // cameras.
    EXPECT_EQ(dialog->User().m_oPermissionMap.at(100).m_oResourceList.size(), AllCameras(*dialog).size() - 1);
}

TEST_F(UserInfoTest, PerDeviceRightsFollowTheDeviceTree)
{
    unsigned long long gate = 0;
    ASSERT_NO_FATAL_FAILURE(LoginWithGate(&gate));
    const auto dialog = Open(nullptr);
    // Right 700 at level 1 starts with every device checked.
    ClickRow(*dialog, 700);
    ASSERT_TRUE(Devices(*dialog)->isVisible());
    std::list<unsigned long long> all;
    Devices(*dialog)->GetAllCameras(all);
    ASSERT_FALSE(all.empty());
    // Held everywhere at level 1: every device checked; unchecking them all excludes them all.
    QList<unsigned long long> checked;
    Devices(*dialog)->GetCheckedIds(checked);
    EXPECT_EQ(QSet<unsigned long long>(checked.begin(), checked.end()),
              QSet<unsigned long long>(all.begin(), all.end()));
    // Clearing every device keeps right 700 but lists every device as excluded, in the same order
    // GetAllCameras gave.
    Devices(*dialog)->SetCheckedIds({});
    Q_EMIT Devices(*dialog)->tree_clicked();
    EXPECT_EQ(dialog->User().m_oPermissionMap.at(700).m_oResourceList, all);
    // At level 2 checking a device grants it alone.
    Levels(*dialog)->setCurrentIndex(Levels(*dialog)->findData(UserRules::kOperator));
    // At level 2 right 701 starts with nothing checked; checking the first device grants that
    // device alone and checks the row.
    ClickRow(*dialog, 701);
    checked.clear();
    Devices(*dialog)->GetCheckedIds(checked);
    EXPECT_TRUE(checked.isEmpty());
    Devices(*dialog)->SetCheckedIds({all.front()});
    Q_EMIT Devices(*dialog)->tree_clicked();
    EXPECT_TRUE(RowChecked(*dialog, 701));
    EXPECT_EQ(dialog->User().m_oPermissionMap.at(701).m_oResourceList, std::list<unsigned long long>{all.front()});
}
