// The settings dialog on the real service: its page tree, the order in which OK and Apply save the
// pages and stop at a failure, and its look on every page.
#include "api/api_service.h"
#include "gui/settings/settings_test_env.h"
#include "gui/settings/sys_config_dlg.h"
#include "mc/users/mc_customized.h"
#include "records/api_data_config.h"
#include "support/vym_picture.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Finds the dialog's tree, stack and buttons by object name, and drives the tree through its
// itemClicked signal.
class SettingsDlgTest : public SettingsTest
{
protected:
    static QTreeWidget* Tree(SysConfigDlg& dlg) { return dlg.findChild<QTreeWidget*>(QStringLiteral("oTreeWidget")); }
    static QStackedWidget* Stack(SysConfigDlg& dlg)
    {
        return dlg.findChild<QStackedWidget*>(QStringLiteral("oStackedWidget"));
    }
    static QPushButton* DialogButton(SysConfigDlg& dlg, const QString& text)
    {
        // Only buttons named "btnPublic" whose parent is "frame_2" count. This keeps a page button
        // with the same text from being taken for the dialog's OK, Apply or Cancel.
        for (QPushButton* button : dlg.findChildren<QPushButton*>(QStringLiteral("btnPublic"))) {
            if (button->text() == text && button->parentWidget() != nullptr &&
                button->parentWidget()->objectName() == QStringLiteral("frame_2")) {
                return button;
            }
        }
        ADD_FAILURE() << "no dialog button " << qPrintable(text);
        return nullptr;
    }
    // Every item of the tree, top-down.
    static QList<QTreeWidgetItem*> Items(SysConfigDlg& dlg)
    {
        QList<QTreeWidgetItem*> items;
        QTreeWidget* tree = Tree(dlg);
        // The walk covers two levels: each top-level item, then its direct children. The order
        // test relies on this top-down order.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = tree->topLevelItem(i);
            items.append(top);
            for (int c = 0; c < top->childCount(); ++c) {
                items.append(top->child(c));
            }
        }
        return items;
    }
    static QTreeWidgetItem* Item(SysConfigDlg& dlg, const QString& text)
    {
        // When texts repeat, the first match in Items order is returned.
        for (QTreeWidgetItem* item : Items(dlg)) {
            if (item->text(0) == text) {
                return item;
            }
        }
        ADD_FAILURE() << "no item " << qPrintable(text);
        return nullptr;
    }
    // Emitting the signal runs the dialog's page switch without a mouse event. It does not change
    // the tree's current item.
    void Click(SysConfigDlg& dlg, const QString& text) { Q_EMIT Tree(dlg)->itemClicked(Item(dlg, text), 0); }

    QByteArray ConfigHash()
    {
        QFile file(AppPath(QStringLiteral("Config.xml")));
        // An unreadable or missing file gives an empty hash. Callers that need the file assert the
        // hash is not empty.
        if (!file.open(QIODevice::ReadOnly)) {
            return QByteArray();
        }
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    unsigned AllLogRows()
    {
        unsigned count = 0;
        // An empty condition counts every log row.
        EXPECT_EQ(Service()->LogQueryElement("", &count), 0);
        return count;
    }

    // Drops the key from this folder's product file.
    void RemoveProductKey(const QString& key)
    {
        QFile file(AppPath(QStringLiteral("res/product.xml")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        // The pattern also removes the whitespace before the element. With key "cfg" it drops "\n
        // <cfg>1</cfg>", but only where the element holds plain text with no nested tag.
        text.remove(QRegularExpression(QStringLiteral("\\s*<%1>[^<]*</%1>").arg(key)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        // Releasing the singleton makes the next product read load the edited file.
        CCustomizedProduct::ReleaseInstance();
    }
};

}  // namespace

TEST_F(SettingsDlgTest, TreeItemsShowTheirPagesAndGroupsTheirFirstChild)
{
    SysConfigDlg dlg(0, &m_frame);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("System Configuration"));
    EXPECT_EQ(Stack(dlg)->count(), SysConfigDlg::kPageCount);
    const struct {
        const char* item;
        int page;
    } cases[] = {{"Audio & Video", 0}, {"Video", 0}, {"Picture", 2},         {"Recording", 3}, {"System", 4},
                 {"Startup", 4},       {"Log", 5},   {"Maintenance", 6},     {"Operation", 7}, {"Alarm", 7},
                 {"Service", 8},       {"Email", 9}, {"File Management", 10}};
    QStringList order;
    for (QTreeWidgetItem* item : Items(dlg)) {
        order.append(item->text(0));
        // An item with children must be shown expanded.
        EXPECT_TRUE(item->childCount() == 0 || item->isExpanded()) << qPrintable(item->text(0));
    }
    EXPECT_EQ(order.join(QLatin1Char(',')),
              QStringLiteral("Audio & Video,Video,Picture,Recording,System,Startup,Log,Maintenance,Operation,Alarm,"
                             "Service,Email,File Management"));
    for (const auto& c : cases) {
        Click(dlg, QString::fromUtf8(c.item));
        EXPECT_EQ(dlg.GetPage(), c.page) << c.item;
        EXPECT_EQ(Stack(dlg)->currentIndex(), c.page) << c.item;
    }
    EXPECT_EQ(dlg.PageOfItem(QStringLiteral("Nothing")), -1);
}

TEST_F(SettingsDlgTest, OpensOnTheAskedPageOrTheFirst)
{
    const struct {
        int asked, shown;
        const char* page;  // the class of the page on view
    } cases[] = {{9, 9, "SysConfigMail"},   {10, 10, "SysConfigMaterial"}, {1, 1, "SysConfigAudio"},
                 {0, 0, "SysConfigVideo"},  {11, 0, "SysConfigVideo"},     {-1, 0, "SysConfigVideo"},
                 {100, 0, "SysConfigVideo"}};
    for (const auto& c : cases) {
        SysConfigDlg dlg(c.asked, &m_frame);
        dlg.show();
        EXPECT_EQ(dlg.GetPage(), c.shown) << c.asked;
        QWidget* shown = Stack(dlg)->currentWidget();
        ASSERT_NE(shown, nullptr) << c.asked;
        EXPECT_STREQ(shown->metaObject()->className(), c.page) << c.asked;
        EXPECT_TRUE(shown->isVisible()) << c.asked;
        // Exactly one stacked page, the shown one, is visible.
        for (int i = 0; i < Stack(dlg)->count(); ++i) {
            EXPECT_EQ(Stack(dlg)->widget(i)->isVisible(), i == c.shown) << c.asked << " page " << i;
        }
        // Opening on a page selects no tree item.
        EXPECT_TRUE(Tree(dlg)->selectedItems().isEmpty()) << c.asked;
        dlg.close();
    }
}

TEST_F(SettingsDlgTest, FileManagementItemFollowsTheProductFlag)
{
    const struct {
        const char* value;  // null: no key
        int groups;
    } cases[] = {{"0", 3}, {"1", 4}, {"2", 4}, {nullptr, 3}};
    for (const auto& c : cases) {
        if (c.value != nullptr) {
            SetProduct({{"cfg", c.value}});
        } else {
            RemoveProductKey(QStringLiteral("cfg"));
        }
        SysConfigDlg dlg(0, &m_frame);
        EXPECT_EQ(Tree(dlg)->topLevelItemCount(), c.groups) << (c.value ? c.value : "missing");
        EXPECT_EQ(Stack(dlg)->count(), SysConfigDlg::kPageCount);
    }
}

TEST_F(SettingsDlgTest, AFailedPageStopsTheSavingAndKeepsTheDialogOpen)
{
    CLogParam log;
    Service()->GetSysConfig(102, &log);
    const std::string logBefore = Snapshot(102);
    // Log rows with code 108 are counted up front, so a successful save shows up as exactly one
    // more row.
    const unsigned logRows = CountLogRows(108);
    SysConfigDlg dlg(0, &m_frame);
    dlg.show();
    // A change on the video page (saved first) and one on the log page (saved sixth).
    Pick(Combo(Stack(dlg)->widget(SysConfigDlg::kPageVideo), 0), 0);
    Pick(Combo(Stack(dlg)->widget(SysConfigDlg::kPageLog), 0), 3);
    // Replacing Config.xml with a directory makes the write fail. The video page, saved first,
    // fails there, so the log page's change is neither stored nor logged.
    ASSERT_TRUE(QFile::remove(AppPath(QStringLiteral("Config.xml"))));
    ASSERT_TRUE(QDir().mkdir(AppPath(QStringLiteral("Config.xml"))));

    DialogButton(dlg, QStringLiteral("OK"))->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Failed to save system configurations.")});
    EXPECT_EQ(Snapshot(102), logBefore);
    EXPECT_EQ(CountLogRows(108), logRows);

    // Once the file can be written again, Apply saves both and the dialog stays.
    ASSERT_TRUE(QDir().rmdir(AppPath(QStringLiteral("Config.xml"))));
    DialogButton(dlg, QStringLiteral("Apply"))->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("System configurations saved successfully.")});
    // The first field is m_nOpLogKeepTime, which now starts with the 3 picked on the log page's
    // first combo.
    EXPECT_EQ(Snapshot(102).substr(0, 1), "3");
    EXPECT_EQ(CountLogRows(108), logRows + 1);
}

TEST_F(SettingsDlgTest, AWriteWithoutTheRightFailsAsTheDialogsFailure)
{
    // The viewer holds only right 100, so the write of id 102 is refused. The dialog reports this
    // with the same message as a file failure.
    ASSERT_EQ(AddOperator("viewer", "pw-viewer", {100}), 0);
    ASSERT_EQ(LoginAs("viewer", "pw-viewer"), 0);
    const std::string before = Snapshot(102);
    SysConfigDlg dlg(0, &m_frame);
    dlg.show();
    // Index 1 is the log page's second combo box.
    Pick(Combo(Stack(dlg)->widget(SysConfigDlg::kPageLog), 1), 3);
    DialogButton(dlg, QStringLiteral("OK"))->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Failed to save system configurations.")});
    EXPECT_EQ(Snapshot(102), before);
}

TEST_F(SettingsDlgTest, OkWithoutAChangeWritesNothingAndCloses)
{
    // A fresh program folder: the factory values, the general and the other alarm sound two files.
    const QByteArray config = ConfigHash();
    ASSERT_FALSE(config.isEmpty());
    const unsigned rows = AllLogRows();
    SysConfigDlg dlg(0, &m_frame);
    dlg.show();
    DialogButton(dlg, QStringLiteral("OK"))->click();
    // The dialog closes as accepted with the success message, yet the unchanged file hash and log
    // count show nothing was written.
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("System configurations saved successfully.")});
    EXPECT_EQ(ConfigHash(), config);
    EXPECT_EQ(AllLogRows(), rows);
}

TEST_F(SettingsDlgTest, ADefaultStaysWhenTheDialogIsCancelled)
{
    CLogParam log;
    log.m_nOpLogKeepTime = 3;
    log.m_nAlarmKeepTime = 2;
    // Values 3 and 2 are stored first, so the expected "0|0" can only come from the Default
    // button.
    ASSERT_EQ(Service()->SetSysConfig(102, &log), 0);
    SysConfigDlg dlg(0, &m_frame);
    dlg.show();
    Click(dlg, QStringLiteral("Log"));
    // The answer is armed before the click because the question is modal and blocks inside the
    // click.
    AnswerQuestion(true);
    ButtonText(Stack(dlg)->currentWidget(), QStringLiteral("Default"))->click();
    DialogButton(dlg, QStringLiteral("Cancel"))->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // The defaults are already in the service after Cancel, so Default stores them at once, not on
    // OK.
    EXPECT_EQ(Snapshot(102), "0|0");
}

TEST_F(SettingsDlgTest, EveryTreePageIsDrawnInTheShippedLook)
{
    UseShippedLook();
    SysConfigDlg dlg(0, &m_frame);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const struct {
        const char* item;
        const char* name;
    } pages[] = {{"Video", "video"},
                 {"Picture", "picture"},
                 {"Recording", "recording"},
                 {"Startup", "startup"},
                 {"Log", "log"},
                 {"Maintenance", "maintenance"},
                 {"Alarm", "alarm"},
                 {"Service", "service"},
                 {"Email", "email"},
                 {"File Management", "file-management"}};
    for (const auto& p : pages) {
        QTreeWidgetItem* item = Item(dlg, QString::fromUtf8(p.item));
        // Emitting itemClicked does not move the tree's highlight, so the item is made current
        // first and the picture shows it selected.
        Tree(dlg)->setCurrentItem(item);
        Click(dlg, QString::fromUtf8(p.item));
        SCOPED_TRACE(p.name);
        const QImage picture = GrabShipped(&dlg, QStringLiteral("settings-%1").arg(QString::fromLatin1(p.name)));
        // A picture of a single colour means nothing was drawn.
        EXPECT_FALSE(OneColour(picture)) << p.name;
        // The page itself, not only the frame around it, carries something.
        EXPECT_FALSE(OneColour(Stack(dlg)->currentWidget()->grab().toImage())) << p.name;
    }
}
