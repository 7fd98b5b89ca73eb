// The group choice of the add dialogs: the one-level group tree, its filter, adding a group on the
// spot, and what OK and Cancel give.

#include "api/api_service.h"
#include "dialog_test_env.h"
#include "gui/common/group_info.h"
#include "gui/common/search_edit.h"
#include "gui/common/search_edit_box.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/vy_edit.h"
#include "gui/common/dev_select_group_dlg.h"
#include "records/api_data_user.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>

#include <list>
#include <string>

#include <gtest/gtest.h>

namespace {

// Adds three named groups, which together with the default group gives the dialog four rows.
class DevSelectGroupDlgTest : public DevDialogTest
{
protected:
    void SetUp() override
    {
        DevDialogTest::SetUp();
        // Nothing is added if the base setup already failed fatally.
        if (HasFatalFailure())
            return;
        for (const char* name : {"Yard", "Hall", "Defence"}) {
            CGroupBean group;
            group.m_nDevId = -1;
            group.m_strName = name;
            ASSERT_EQ(Service()->GroupAddElement(group), 0);
        }
    }

    // Looked up by object name; returns null if the dialog has no such child.
    static TreeViewEx* Tree(DevSelectGroupDlg& dialog)
    {
        return dialog.findChild<TreeViewEx*>(QStringLiteral("oGroupTree"));
    }

    // The rows' texts top-down, hidden ones in brackets.
    static QStringList Rows(DevSelectGroupDlg& dialog)
    {
        // Reads only top-level rows, under the invisible root, since the group tree has one level.
        QStringList rows;
        TreeViewEx* tree = Tree(dialog);
        QAbstractItemModel* model = tree->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, 0).data().toString();
            rows.append(tree->isRowHidden(row, QModelIndex()) ? QLatin1Char('[') + text + QLatin1Char(']') : text);
        }
        return rows;
    }

    // Sets the current index directly, without a click, on the first row with that text. A missing
    // row is a non-fatal failure.
    static void SelectRow(DevSelectGroupDlg& dialog, const QString& text)
    {
        TreeViewEx* tree = Tree(dialog);
        QAbstractItemModel* model = tree->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == text) {
                tree->setCurrentIndex(model->index(row, 0));
                return;
            }
        }
        ADD_FAILURE() << "no row " << text.toStdString();
    }

    static void Filter(DevSelectGroupDlg& dialog, const QString& text)
    {
        // As the operator types: the box takes the focus first, which drops its hint.
        SearchEditBox* box = dialog.findChild<SearchEdit*>(QStringLiteral("oGroupFilter"))->GetEditBox();
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(box, &focusIn);
        box->setText(text);
    }

    // Presses the add button, typing the name into the name dialog.
    void AddGroup(DevSelectGroupDlg& dialog, const QString& name)
    {
        // The answer checks that the modal is a GroupInfo, types the name into its edit and
        // presses its Add button. A failed ASSERT here returns only from the lambda.
        AnswerNextModal([name](QWidget* info) {
            ASSERT_NE(qobject_cast<GroupInfo*>(info), nullptr);
            info->findChild<VyEdit*>(QStringLiteral("oGroupInfoAddEdit"))->setText(name);
            Click(info, QStringLiteral("Add"));
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("addBtn")), Qt::LeftButton);
    }

    // Returns the id of the first group with this exact name, or -1 when no group has it.
    int GroupId(const std::string& name) const
    {
        std::list<CGroupBean> groups;
        Service()->GroupQueryElement(groups, 0);
        for (const CGroupBean& group : groups) {
            if (group.m_strName == name)
                return group.m_nGroupId;
        }
        return -1;
    }

    int GroupCount() const
    {
        std::list<CGroupBean> groups;
        Service()->GroupQueryElement(groups, 0);
        return static_cast<int>(groups.size());
    }
};

TEST_F(DevSelectGroupDlgTest, ListsEveryGroupSortedAndGivesTheChosenOne)
{
    DevSelectGroupDlg dialog(&m_oMain);
    dialog.show();
    // Sorted by stored name; the default group has none stored, so it comes first.
    EXPECT_EQ(Rows(dialog), (QStringList{"Default Group", "Defence", "Hall", "Yard"}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Group"));
    // Before any choice, the dialog gives 0, the same id the default group gives when chosen.
    EXPECT_EQ(dialog.GetGroupId(), 0);

    // OK with no row current: a hint, the dialog stays.
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(PopTexts(), QStringList{"Please select a group."});
    // The hint is posted with kind 1, while service refusals in the other tests are posted with
    // kind 0.
    EXPECT_EQ(LastKind(), 1);

    SelectRow(dialog, QStringLiteral("Hall"));
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetGroupId(), GroupId("Hall"));

    DevSelectGroupDlg second(&m_oMain);
    second.show();
    SelectRow(second, QStringLiteral("Default Group"));
    Click(&second, QStringLiteral("OK"));
    EXPECT_EQ(second.result(), QDialog::Accepted);
    EXPECT_EQ(second.GetGroupId(), 0);
}

TEST_F(DevSelectGroupDlgTest, FilterIgnoresCaseAndAHiddenCurrentRowCounts)
{
    DevSelectGroupDlg dialog(&m_oMain);
    dialog.show();
    SelectRow(dialog, QStringLiteral("Yard"));
    Filter(dialog, QStringLiteral("DEF"));
    // "DEF" matches both "Default Group" and "Defence", so the filter ignores letter case.
    EXPECT_EQ(Rows(dialog), (QStringList{"Default Group", "Defence", "[Hall]", "[Yard]"}));
    Filter(dialog, QString());
    EXPECT_EQ(Rows(dialog), (QStringList{"Default Group", "Defence", "Hall", "Yard"}));
    Filter(dialog, QStringLiteral("hAl"));
    EXPECT_EQ(Rows(dialog), (QStringList{"[Default Group]", "[Defence]", "Hall", "[Yard]"}));
    // Yard is hidden but still current: OK gives Yard, not the one row shown.
    ASSERT_TRUE(Tree(dialog)->currentIndex().isValid());
    EXPECT_EQ(Tree(dialog)->currentIndex().data().toString(), QStringLiteral("Yard"));
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetGroupId(), GroupId("Yard"));
    EXPECT_NE(GroupId("Yard"), GroupId("Hall"));
    EXPECT_TRUE(PopMessages().isEmpty());
}

TEST_F(DevSelectGroupDlgTest, AddingAGroupOnTheSpot)
{
    const struct {
        const char* name;
        int code;  // 0 added, else the refusal posted (kind 0)
    } cases[] = {
        {"Zoo", 0},
        {"a'b\"; --", 0},
        {"DEFAULT GROUP", 2033},  // the default group's name, whatever the case
        {"default group", 2033},
        {"Hall", 2033},  // another group's name: the service refuses it
    };
    DevSelectGroupDlg dialog(&m_oMain);
    dialog.show();
    // The filter is set before the adds, so each successful rebuild can be checked to show every
    // row even though "HAL" stays in the box.
    Filter(dialog, QStringLiteral("HAL"));
    for (const auto& c : cases) {
        // Each case is labelled with its name, so a failure shows which add it came from.
        SCOPED_TRACE(c.name);
        const int before = GroupCount();
        const int messages = PopMessages().size();
        AddGroup(dialog, QString::fromUtf8(c.name));
        if (c.code == 0) {
            EXPECT_EQ(GroupCount(), before + 1);
            EXPECT_EQ(PopMessages().size(), messages);
            // Rebuilt: every group shown, the new one in its sorted place; the search text stays.
            EXPECT_TRUE(Rows(dialog).contains(QString::fromUtf8(c.name)));
            for (const QString& row : Rows(dialog))
                EXPECT_FALSE(row.startsWith(QLatin1Char('['))) << row.toStdString();
            EXPECT_EQ(dialog.findChild<SearchEdit*>(QStringLiteral("oGroupFilter"))->GetEditBox()->text(),
                      QStringLiteral("HAL"));
        } else {
            EXPECT_EQ(GroupCount(), before);
            ASSERT_EQ(PopMessages().size(), messages + 1);
            EXPECT_EQ(PopTexts().last(), ErrText(c.code));
            EXPECT_EQ(LastKind(), 0);
        }
    }
    QStringList shown = Rows(dialog);
    // "Zoo" comes before "a'b..." because capitals sort before small letters here, as 'Z' is below
    // 'a'.
    EXPECT_EQ(shown, (QStringList{"Default Group", "Defence", "Hall", "Yard", "Zoo", "a'b\"; --"}));
    // No row was made current by the adds, and the added groups stay after Cancel.
    EXPECT_EQ(Tree(dialog)->GetCurrentNode(), nullptr);
    Click(&dialog, QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetGroupId(), 0);
    // Six groups: the default, the three from setup, and "Zoo" and the quoted name, which were
    // accepted.
    EXPECT_EQ(GroupCount(), 6);
    std::list<CGroupBean> groups;
    Service()->GroupQueryElement(groups, 1);
    // The stored name keeps the quotes and the comment characters exactly as typed.
    EXPECT_EQ(groups.back().m_strName, "a'b\"; --");
}

TEST_F(DevSelectGroupDlgTest, WithoutTheGroupRightTheServiceRefusesTheAdd)
{
    // The operator's rights list holds only 601; the add is refused with the text of 2026.
    ASSERT_EQ(AddOperator("adder", "Adder-pass1", {601}), 0);
    ASSERT_EQ(LoginAs("adder", "Adder-pass1"), 0);
    DevSelectGroupDlg dialog(&m_oMain);
    dialog.show();
    const QStringList before = Rows(dialog);
    AddGroup(dialog, QStringLiteral("Porch"));
    EXPECT_EQ(PopTexts(), QStringList{ErrText(2026)});
    EXPECT_EQ(LastKind(), 0);
    EXPECT_EQ(Rows(dialog), before);
    // The count stays at four: the default group and the three from setup.
    EXPECT_EQ(GroupCount(), 4);
    // Choosing still works.
    SelectRow(dialog, QStringLiteral("Hall"));
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(DevSelectGroupDlgTest, LooksWithTheShippedStyle)
{
    UseShippedLook();
    DevSelectGroupDlg dialog(&m_oMain);
    dialog.show();
    SelectRow(dialog, QStringLiteral("Hall"));
    // Grabs the dialog under the given name; a null image would mean nothing was captured.
    const QImage picture = Grab(&dialog, QStringLiteral("dev_select_group_dlg"));
    EXPECT_FALSE(picture.isNull());
}

}  // namespace
