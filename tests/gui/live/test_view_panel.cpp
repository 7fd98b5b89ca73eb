// The saved views panel on the real service: what the tree shows in each mode, rebuilds on view
// events (from any thread), its row buttons, clicks and double clicks, rename and delete.
#include "gui/live/view_panel.h"

#include "api/api_service.h"
#include "common/common_observer.h"
#include "db/db_scoped.h"
#include "gui/common/pop_info.h"
#include "gui/common/search_edit.h"
#include "gui/common/search_edit_box.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_row_button.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "live_test_env.h"
#include "mc/db/mc_manager.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>

namespace {

// Counts the service's view events, modifications apart.
class ViewEvents : public IObserver<CEventBean>
{
public:
    void Update(const CEventBean& event) override
    {
        if (event.m_nType == 22) {
            ++all;
            if (event.m_llParam1 == 1) {
                ++modified;
            }
        }
    }
    std::atomic<int> all{0};
    std::atomic<int> modified{0};
};

// Each test starts logged in as admin with m_oEvents attached, so view changes made through the
// service, the panel or raw SQL can be counted against the service's own notifications.
class ViewPanelTest : public LiveTest
{
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        // A fatal failure in the base setup leaves no usable service, so logging in and attaching
        // are skipped; gtest then does not run the test body.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(LoginAdmin(), 0);
        // Attaching here, after login, means each test counts only the events its own changes
        // cause.
        ASSERT_EQ(Service()->ViewAttachEvent(&m_oEvents), 0);
    }

    void TearDown() override
    {
        // Detaching comes before the base teardown, mirroring the attach that followed the base
        // setup, so m_oEvents is not left registered with the service.
        Service()->ViewDetachEvent(&m_oEvents);
        LiveTest::TearDown();
    }

    // Playback mode is switched on before the panel is shown, so it never appears in live mode.
    // The small height the rebuild test passes makes the tree scroll. Waiting for exposure keeps
    // visualRect and mouse positions meaningful for the click helpers.
    std::unique_ptr<ViewPanel> MakePanel(bool playback = false, int height = 600)
    {
        auto panel = std::make_unique<ViewPanel>();
        if (playback) {
            panel->SetPlaybackMode();
        }
        panel->resize(300, height);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }

    // Type 1 places the view under Custom View in both modes, as the placement test shows. The
    // service fills m_nViewId in the bean it is given, so the id read back is the new row's. The
    // failure message names the view that could not be added.
    int AddView(const std::string& name, int type = 1)
    {
        CViewBean view;
        view.m_strName = name;
        view.m_nViewType = type;
        view.m_nLayout = 2;
        view.m_oCameraMap = {{0, static_cast<unsigned long long>(-1)}};
        view.m_oStreamMap = {{0, 255}};
        EXPECT_EQ(Service()->ViewAddElement(view), 0) << name;
        return view.m_nViewId;
    }

    // Runs raw SQL on the driver's connection, bypassing the service, to install or drop triggers
    // that make the store refuse updates or deletes. It returns -1 when there is no connection or
    // no statement, else the ExecuteUpdate result, which callers expect to be 0 for trigger DDL.
    static int Sql(const std::string& sql)
    {
        IConnection* connection = CDbDriverManager::GetConnection();
        if (connection == nullptr) {
            return -1;
        }
        CDbStatementPtr statement(connection, connection->OpenStatement(sql));
        return statement.get() == nullptr ? -1 : statement->ExecuteUpdate();
    }

    // A linear search over every node the model holds. Group rows and view rows share one value
    // space, so a view id equal to a group constant would be ambiguous, and the first match wins.
    // Only Int values match, so rows carrying other value types are never returned. Returns
    // nullptr when no row carries the value.
    static TreeNode* Node(ViewPanel& panel, int value)
    {
        QList<TreeNode*> nodes;
        panel.GetModel()->GetAllNodes(nullptr, &nodes);
        for (TreeNode* node : nodes) {
            const QVariant& own = node->GetBean().m_oValue;
            if (own.userType() == QMetaType::Int && own.toInt() == value) {
                return node;
            }
        }
        return nullptr;
    }

    // An invalid index comes back when the row is absent, which the click helpers assert against.
    static QModelIndex Index(ViewPanel& panel, int value)
    {
        TreeNode* node = Node(panel, value);
        return node != nullptr ? panel.GetModel()->FindIndex(node) : QModelIndex();
    }

    // The tree, one entry per row: the label, indented by one blank below a group.
    static QStringList Rows(ViewPanel& panel)
    {
        QStringList rows;
        QList<TreeNode*> nodes;
        panel.GetModel()->GetAllNodes(nullptr, &nodes);
        for (const TreeNode* node : nodes) {
            // Only direct children of the root count as top level. For example, Alpha under Custom
            // View becomes " Alpha", while the group row itself stays "Custom View".
            const bool child = node->GetParent() != panel.GetModel()->GetRoot();
            rows << (child ? QStringLiteral(" ") : QString()) + node->GetBean().m_strText;
        }
        return rows;
    }

    // Child values of one group in display order, which after sorting differs from id order. Empty
    // when the group row is absent.
    static QList<int> Values(ViewPanel& panel, int group)
    {
        QList<int> values;
        if (TreeNode* node = Node(panel, group)) {
            for (int row = 0; row < node->ChildCount(); ++row) {
                values << node->Child(row)->GetBean().m_oValue.toInt();
            }
        }
        return values;
    }

    // Button ids in the order the row holds them, so tests check both which buttons a row has and
    // their order. Empty for a missing row.
    static QList<int> Buttons(ViewPanel& panel, int value)
    {
        QList<int> ids;
        if (TreeNode* node = Node(panel, value)) {
            for (const TreeButton& button : node->m_oButtons) {
                ids << button.id;
            }
        }
        return ids;
    }

    // The "<no row>" result makes a missing row fail the icon comparison with a readable value
    // instead of crashing.
    static QString Icon(ViewPanel& panel, int value)
    {
        TreeNode* node = Node(panel, value);
        return node != nullptr ? node->GetIcon() : QStringLiteral("<no row>");
    }

    // Presses a row button (0: the row off its buttons) with the mouse. A menu that opens is handed
    // to onMenu with its entries and closed.
    void PressButton(ViewPanel& panel, int value, int buttonId,
                     const std::function<void(QMenu*, const QStringList&)>& onMenu = nullptr)
    {
        PressRowButton(panel.GetTreeView(), Index(panel, value), Node(panel, value), buttonId, onMenu);
    }

    static void DoubleClick(ViewPanel& panel, int value)
    {
        TreeViewEx* view = panel.GetTreeView();
        const QModelIndex index = Index(panel, value);
        ASSERT_TRUE(index.isValid()) << value;
        // Scrolling first puts the row inside the viewport; visualRect of an off-screen row would
        // send the click to the wrong place. The ASSERT only returns from this helper, so callers
        // continue after a failure.
        view->scrollTo(index);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    }

    // A single click moves the current row, which is what makes the panel emit selview_changed.
    static void Click(ViewPanel& panel, int value)
    {
        TreeViewEx* view = panel.GetTreeView();
        const QModelIndex index = Index(panel, value);
        ASSERT_TRUE(index.isValid()) << value;
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    }

    // Clicks the first visible push button whose text matches exactly; hidden buttons with the
    // same caption are skipped. If none matches, a non-fatal failure is recorded and the dialog is
    // left open.
    static void Answer(QWidget* dialog, const QString& caption)
    {
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == caption && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }

    // The title and the pre-filled text are captured before the field is overwritten, so tests can
    // check that the dialog offered the current name. The field is found by its object name.
    static void Rename(QWidget* dialog, const QString& name, QString* title, QString* preset)
    {
        *title = dialog->windowTitle();
        VyEdit* field = dialog->findChild<VyEdit*>(QStringLiteral("oGroupInfoAddEdit"));
        ASSERT_NE(field, nullptr);
        *preset = field->text();
        field->setText(name);
        Answer(dialog, QStringLiteral("OK"));
    }

    // Reads through the service singleton rather than the panel, so the stored name is checked
    // independently of the tree. "<gone>" marks a failed lookup, as after a deletion.
    static std::string Name(int id)
    {
        CViewBean view;
        return CServiceManager::GetInstance()->ViewGetElement(id, view) == 0 ? view.m_strName : "<gone>";
    }

    ViewEvents m_oEvents;
    // The widget handed to RegisterPopInfo in the rename and delete tests, where pop-up messages
    // are counted and read.
    QWidget m_oFrame;
};

// The five preset view ids. The first test deletes them all; later tests see 1, 3, 4 and 5 under
// Default View and can turn 2 into a custom view.
const int kDefaultViews[] = {1, 2, 3, 4, 5};

}  // namespace

TEST_F(ViewPanelTest, WithoutViewsOnlyTheGroupsOfTheModeShow)
{
    std::list<int> defaults(std::begin(kDefaultViews), std::end(kDefaultViews));
    // ViewDelElements takes a std::list, hence the copy from the array.
    ASSERT_EQ(Service()->ViewDelElements(defaults), 0);
    const struct {
        bool playback;
        QStringList rows;
    } cases[] = {
        {false, {"Default View", "Custom View"}},
        {true, {"Custom View"}},
    };
    for (const auto& c : cases) {
        auto panel = MakePanel(c.playback);
        EXPECT_EQ(Rows(*panel), c.rows) << c.playback;
        EXPECT_EQ(panel->IsLiveMode(), !c.playback);
        EXPECT_EQ(Buttons(*panel, ViewPanel::kCustomGroup),
                  c.playback ? QList<int>() : QList<int>({ViewPanel::kBtnSeqDisplay, ViewPanel::kBtnAddView}));
        EXPECT_EQ(Buttons(*panel, ViewPanel::kDefaultGroup), QList<int>());
    }
}

TEST_F(ViewPanelTest, ViewsArePlacedByTypeAndIdAndSortedByName)
{
    const int beta = AddView("Beta", 2);
    const int alpha = AddView("Alpha");
    const int lower = AddView("alpha");
    // Type 0 with an id beyond the preset range; the test expects it in neither group.
    const int odd = AddView("Odd default", 0);
    // Ensures the odd view did not land on a preset id, which would make its absence meaningless.
    ASSERT_GT(odd, 5);
    // Default view 2 turned into a custom view of an existing name: both keep their id order.
    CViewBean twin;
    ASSERT_EQ(Service()->ViewGetElement(2, twin), 0);
    twin.m_nViewType = 1;
    twin.m_strName = "Beta";
    ASSERT_EQ(Service()->ViewModifyElement(twin), 0);

    // Names sort ordinally: "Alpha" < "Beta" < "alpha", since uppercase sorts first. The two
    // "Beta" rows keep id order, so view 2 comes before the added beta.
    const QStringList custom = {" Alpha", " Beta", " Beta", " alpha"};
    const QList<int> customIds = {alpha, 2, beta, lower};
    const struct {
        bool playback;
        QStringList rows;
    } cases[] = {
        {false,
         QStringList({"Default View", " 1-Split", " 9-Split", " 16-Split", " 25-Split", "Custom View"}) + custom},
        {true, QStringList({"Custom View"}) + custom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playback ? "playback" : "live");
        auto panel = MakePanel(c.playback);
        EXPECT_EQ(Rows(*panel), c.rows);
        EXPECT_EQ(Values(*panel, ViewPanel::kCustomGroup), customIds);
        EXPECT_EQ(Node(*panel, odd), nullptr);
        EXPECT_EQ(Icon(*panel, alpha), QStringLiteral(":/png/custom_view_item.png"));
        EXPECT_EQ(Icon(*panel, ViewPanel::kCustomGroup), QStringLiteral(":/png/custom_view.png"));
        const QList<int> viewButtons = {ViewPanel::kBtnMenu, ViewPanel::kBtnPlay};
        // Custom view rows carry menu then play in live mode and no buttons in playback.
        EXPECT_EQ(Buttons(*panel, alpha), c.playback ? QList<int>() : viewButtons);
    }
    auto panel = MakePanel();
    const struct {
        int id;
        const char* icon;
    } defaults[] = {
        {1, ":/png/view_1.png"}, {3, ":/png/view_9.png"}, {4, ":/png/view_16.png"}, {5, ":/png/view_25.png"}};
    // Default views carry sequence display then play. Their icon follows the view's split count,
    // not its row position.
    for (const auto& d : defaults) {
        EXPECT_EQ(Icon(*panel, d.id), QLatin1String(d.icon)) << d.id;
        EXPECT_EQ(Buttons(*panel, d.id), QList<int>({ViewPanel::kBtnSeqDisplay, ViewPanel::kBtnPlay})) << d.id;
    }
    EXPECT_EQ(Icon(*panel, ViewPanel::kDefaultGroup), QStringLiteral(":/png/default_view.png"));
}

TEST_F(ViewPanelTest, RebuildsOnViewEventsKeepingCurrentRowScrollAndFilter)
{
    QList<int> ids;
    // Thirty custom views in a 200-pixel panel make the vertical scrollbar's maximum positive, so
    // mid-scroll can be preserved and checked.
    for (int n = 0; n < 30; ++n) {
        ids << AddView("View " + std::to_string(100 + n));
    }
    auto panel = MakePanel(false, 200);
    // Nothing was current: the default views group became current.
    EXPECT_EQ(panel->GetModel()->GetCurrentValue(), QVariant(ViewPanel::kDefaultGroup));
    EXPECT_TRUE(panel->GetTreeView()->currentIndex().isValid());

    TreeViewEx* view = panel->GetTreeView();
    view->setCurrentIndex(Index(*panel, ids[20]));
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    const int scroll = view->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);

    // A view added on another thread: the service tells the panel there.
    QSignalSpy reports(panel.get(), &ViewPanel::report_event);
    int added = -1;
    // The add is made on a plain thread through the singleton, so the panel's Update runs there.
    // The single report_event shows the rebuild was handed to the panel exactly once.
    std::thread writer([&added] {
        CViewBean record;
        record.m_strName = "View 999";
        record.m_nViewType = 1;
        record.m_nLayout = 0;
        CServiceManager::GetInstance()->ViewAddElement(record);
        added = record.m_nViewId;
    });
    writer.join();
    ASSERT_GT(added, 0);
    ASSERT_TRUE(WaitUntil([&] { return Node(*panel, added) != nullptr; }));
    EXPECT_EQ(reports.count(), 1);
    // The rebuilt tree keeps the current row by view id and restores the scroll position.
    EXPECT_EQ(panel->GetSelViewId(), ids[20]);
    EXPECT_EQ(view->verticalScrollBar()->value(), scroll);

    // A filter typed before the next event stays applied to the rebuilt tree.
    QTest::keyClicks(panel->GetSearchEdit()->GetEditBox(), QStringLiteral("View 11"));
    const auto hidden = [&](int id) {
        const QModelIndex index = Index(*panel, id);
        return view->isRowHidden(index.row(), index.parent());
    };
    EXPECT_FALSE(hidden(ids[10]));
    EXPECT_TRUE(hidden(ids[0]));
    // Deleting a view causes another rebuild; the filter must survive it unchanged.
    ASSERT_EQ(Service()->ViewDelElement(ids[29]), 0);
    ASSERT_TRUE(WaitUntil([&] { return Node(*panel, ids[29]) == nullptr; }));
    EXPECT_FALSE(hidden(ids[10]));
    EXPECT_TRUE(hidden(ids[0]));
    EXPECT_TRUE(hidden(added));

    // Only view events rebuild.
    reports.clear();
    // Of these two events, only the one with type 22 should lead to a report. Draining afterwards
    // catches any late second report.
    panel->Update(CEventBean(19, 1, 0, 0, 0));
    panel->Update(CEventBean(22, ids[1], 1, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return reports.count() == 1; }));
    DrainEvents();
    EXPECT_EQ(reports.count(), 1);
}

TEST_F(ViewPanelTest, AnEventOnItsWayToAPanelThatWentIsDropped)
{
    auto panel = MakePanel();
    // Update runs on another thread just before the panel is destroyed, so any work it passes to
    // the panel is still pending. Draining afterwards must not deliver it to the freed panel.
    std::thread notifier([&panel] { panel->Update(CEventBean(22, 1, 1, 0, 0)); });
    notifier.join();
    panel.reset();
    DrainEvents();
    // The panel detached itself: the service's next change reaches nobody gone.
    EXPECT_GT(AddView("After"), 0);
}

TEST_F(ViewPanelTest, RowButtonsEmitWhatTheLivePageActsOn)
{
    auto panel = MakePanel();
    QSignalSpy adds(panel.get(), &ViewPanel::add_view);

    // No custom views: the sequence button reports an empty list.
    QList<QList<VY_INT>> lists;
    // Each emitted list is copied into lists, so every press can be checked by its index.
    QObject::connect(panel.get(), &ViewPanel::seq_display_custom_views, [&lists](QList<VY_INT>& ids) { lists << ids; });
    PressButton(*panel, ViewPanel::kCustomGroup, ViewPanel::kBtnSeqDisplay);
    ASSERT_EQ(lists.size(), 1);
    EXPECT_TRUE(lists[0].isEmpty());

    const int zulu = AddView("Zulu");
    const int hall = AddView("Hall");
    ASSERT_TRUE(WaitUntil([&] { return Node(*panel, hall) != nullptr && Node(*panel, zulu) != nullptr; }));
    // The filter hides Zulu; the sequence still covers it, in tree order.
    QTest::keyClicks(panel->GetSearchEdit()->GetEditBox(), QStringLiteral("Hall"));
    PressButton(*panel, ViewPanel::kCustomGroup, ViewPanel::kBtnSeqDisplay);
    ASSERT_EQ(lists.size(), 2);
    // The sequence follows tree order (Hall before Zulu, though Zulu was added first) and includes
    // rows hidden by the filter.
    EXPECT_EQ(lists[1], QList<VY_INT>({hall, zulu}));
    PressButton(*panel, ViewPanel::kCustomGroup, ViewPanel::kBtnAddView);
    EXPECT_EQ(adds.count(), 1);
    // Clearing the filter keeps it from hiding rows pressed below.
    panel->GetSearchEdit()->Reset();

    // A default view's sequence: reported and marked as the current view.
    QList<CViewBean> sequenced;
    QObject::connect(panel.get(), &ViewPanel::seq_display_default_view,
                     [&sequenced](CViewBean& view) { sequenced << view; });
    // Default view 3 is the 9-split view; after sequencing, its icon switches to the selected
    // 9-split variant.
    PressButton(*panel, 3, ViewPanel::kBtnSeqDisplay);
    ASSERT_EQ(sequenced.size(), 1);
    const CViewBean& shown = sequenced[0];
    EXPECT_EQ(shown.m_nViewId, 3);
    EXPECT_EQ(panel->GetCurrentView().m_nViewId, 3);
    EXPECT_EQ(Icon(*panel, 3), QStringLiteral(":/png/default_view_9_sel.png"));

    // Play: the custom view becomes current, the default view loses its mark.
    QList<CViewBean> plays;
    QObject::connect(panel.get(), &ViewPanel::play_view, [&plays](CViewBean& view) { plays << view; });
    // Playing a custom view moves the single current-view mark, so view 3's icon reverts to its
    // plain form.
    PressButton(*panel, hall, ViewPanel::kBtnPlay);
    ASSERT_EQ(plays.size(), 1);
    EXPECT_EQ(plays[0].m_nViewId, hall);
    EXPECT_EQ(plays[0].m_strName, "Hall");
    EXPECT_EQ(Icon(*panel, hall), QStringLiteral(":/png/custom_view_sel.png"));
    EXPECT_EQ(Icon(*panel, 3), QStringLiteral(":/png/view_9.png"));
    PressButton(*panel, 1, ViewPanel::kBtnPlay);
    ASSERT_EQ(plays.size(), 2);
    EXPECT_EQ(plays[1].m_nViewId, 1);
    EXPECT_EQ(Icon(*panel, 1), QStringLiteral(":/png/default_view_1_sel.png"));

    // Off the buttons, and on the default views group, nothing is emitted.
    PressButton(*panel, hall, 0);
    PressButton(*panel, ViewPanel::kDefaultGroup, 0);
    EXPECT_EQ(lists.size(), 2);
    EXPECT_EQ(sequenced.size(), 1);
    EXPECT_EQ(plays.size(), 2);
    EXPECT_EQ(adds.count(), 1);

    // The menu button offers rename and delete.
    QStringList entries;
    // The menu callback only records the entries; the helper closes the menu afterwards.
    PressButton(*panel, hall, ViewPanel::kBtnMenu,
                [&entries](QMenu*, const QStringList& shownEntries) { entries = shownEntries; });
    EXPECT_EQ(entries, QStringList({"Rename", "Delete"}));
}

TEST_F(ViewPanelTest, DoubleClicksPlayInLiveModeOnlyAndClicksReportChanges)
{
    const int hall = AddView("Hall");
    const struct {
        bool playback;
        int plays;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playback ? "playback" : "live");
        auto panel = MakePanel(c.playback);
        int plays = 0;
        QObject::connect(panel.get(), &ViewPanel::play_view, [&plays](CViewBean&) { ++plays; });
        QSignalSpy changes(panel.get(), &ViewPanel::selview_changed);
        // Only the double click on a view row plays, and only in live mode. The double click on
        // the group row never plays.
        DoubleClick(*panel, hall);
        DoubleClick(*panel, ViewPanel::kCustomGroup);
        EXPECT_EQ(plays, c.plays);
        // The double clicks above also moved the current row, so their changes are discarded
        // before single clicks are counted.
        changes.clear();

        Click(*panel, hall);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(panel->GetSelViewId(), hall);
        // Clicking the already current row changes nothing, so no second signal is sent.
        Click(*panel, hall);
        EXPECT_EQ(changes.count(), 1);
        Click(*panel, ViewPanel::kCustomGroup);
        EXPECT_EQ(changes.count(), 2);
        if (!c.playback) {
            // After the custom group row, a click on the default group row emits nothing. That row
            // exists only in live mode.
            Click(*panel, ViewPanel::kDefaultGroup);
            EXPECT_EQ(changes.count(), 2);
        }
    }
}

TEST_F(ViewPanelTest, HoverTooltipsNameTheButtons)
{
    auto panel = MakePanel();
    const struct {
        int id;
        const char* text;
    } cases[] = {{100, "Sequence Display"}, {101, "Add View"}, {102, "Menu"}, {103, "Play"}};
    for (const auto& c : cases) {
        // Ids 100 to 103 are the four button ids whose tooltip texts this table pins down.
        panel->OnMouseOverTreeButton(c.id);
        EXPECT_EQ(QToolTip::text(), QLatin1String(c.text)) << c.id;
    }
    // The tooltip is hidden and confirmed gone first, so a tooltip left from the loop cannot mask
    // one raised for id 7.
    QToolTip::hideText();
    ASSERT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
    // An id outside the table must raise no tooltip at all.
    panel->OnMouseOverTreeButton(7);
    DrainEvents();
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(ViewPanelTest, RenameStoresTheNameAndReportsTheServicesAnswer)
{
    RegisterPopInfo(&m_oFrame);
    const int hall = AddView("Hall");
    AddView("Taken");
    auto panel = MakePanel();
    ASSERT_TRUE(WaitUntil([&] { return Node(*panel, hall) != nullptr; }));

    const struct {
        const char* name;
        bool refuse;  // the store refuses every change
        std::string stored;
        int kind;
        QString text;  // empty: the refusal's text
    } cases[] = {
        {"Lobby", false, "Lobby", 1, "View modified successfully."},
        {"Lobby", false, "Lobby", 1, "View modified successfully."},  // unchanged: still sent
        {"Taken", false, "Lobby", 0, TxtErrCode::GetInstance()->GetText(2027)},
        {"Porch", true, "Lobby", 0, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refuse) {
            // Created only in the last case and dropped after the loop, so the earlier cases run
            // against a writable store.
            ASSERT_EQ(Sql("CREATE TRIGGER t_refuse BEFORE UPDATE ON tbl_view BEGIN SELECT RAISE(ABORT, 'no'); END"), 0);
        }
        // Captured before the rename, so the dialog's pre-filled text can be compared with the row
        // label.
        const QString label = Node(*panel, hall)->GetBean().m_strText;
        const int before = m_oEvents.modified;
        const int messages = PopMessages().size();
        QString title;
        QString preset;
        const QString name = QString::fromLatin1(c.name);
        // The dialog is modal and blocks inside the menu action, so its answer must be queued
        // before the button is pressed.
        AnswerNextModal([&](QWidget* dialog) { Rename(dialog, name, &title, &preset); });
        PressButton(*panel, hall, ViewPanel::kBtnMenu, [](QMenu* menu, const QStringList&) {
            for (QAction* action : menu->actions()) {
                if (action->text() == QLatin1String("Rename")) {
                    action->trigger();
                }
            }
        });
        EXPECT_EQ(title, QStringLiteral("Edit View Name"));
        EXPECT_EQ(preset, label);
        EXPECT_EQ(Name(hall), c.stored);
        ASSERT_EQ(PopMessages().size(), messages + 1);
        EXPECT_EQ(PopMessages().last().kind, c.kind);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(PopMessages().last().text, c.text);
        } else {
            CViewBean record;
            ASSERT_EQ(Service()->ViewGetElement(hall, record), 0);
            // Repeating the modification through the service with the trigger still present yields
            // the refusal code whose text the panel should have shown.
            const int refused = Service()->ViewModifyElement(record);
            ASSERT_NE(refused, 0);
            EXPECT_EQ(PopMessages().last().text, TxtErrCode::GetInstance()->GetText(refused));
        }
        // Only a successful store, including one that keeps the same name, produces a modification
        // event; refusals produce none.
        EXPECT_EQ(m_oEvents.modified - before, c.kind == 1 ? 1 : 0);
        EXPECT_TRUE(WaitUntil([&] {
            const TreeNode* node = Node(*panel, hall);
            return node != nullptr && node->GetBean().m_strText == QString::fromStdString(c.stored);
        }));
    }

    // Cancelled: nothing sent.
    Sql("DROP TRIGGER t_refuse");
    const int before = m_oEvents.all;
    AnswerNextModal([](QWidget* dialog) { Answer(dialog, QStringLiteral("Cancel")); });
    // OnEdit acts on the current row, so the row is made current first. Cancelling must send
    // nothing to the service, so even the count of all events stays the same.
    panel->GetTreeView()->setCurrentIndex(Index(*panel, hall));
    panel->OnEdit();
    EXPECT_EQ(m_oEvents.all, before);
    EXPECT_EQ(Name(hall), "Lobby");
}

TEST_F(ViewPanelTest, DeleteAsksFirstAndReportsOnlyWhatTheServiceDeleted)
{
    RegisterPopInfo(&m_oFrame);
    const int hall = AddView("Hall");
    auto panel = MakePanel();
    ASSERT_TRUE(WaitUntil([&] { return Node(*panel, hall) != nullptr; }));
    QList<VY_INT> deleted;
    QObject::connect(panel.get(), &ViewPanel::delete_view, [&deleted](VY_INT id) { deleted << id; });

    const auto deleteHall = [&](const char* answer) {
        QString asked;
        AnswerNextModal([&](QWidget* box) {
            // The question is read from the box's "body" widget and its "label" child; if either
            // is missing, asked stays empty and the check fails.
            const QWidget* body = box->findChild<QWidget*>(QStringLiteral("body"));
            const QLabel* label = body != nullptr ? body->findChild<QLabel*>(QStringLiteral("label")) : nullptr;
            asked = label != nullptr ? label->text() : QString();
            Answer(box, QString::fromLatin1(answer));
        });
        PressButton(*panel, hall, ViewPanel::kBtnMenu, [](QMenu* menu, const QStringList&) {
            for (QAction* action : menu->actions()) {
                if (action->text() == QLatin1String("Delete")) {
                    action->trigger();
                }
            }
        });
        EXPECT_EQ(asked, QStringLiteral("Do you want to delete it?"));
    };

    // Declined: nothing happens.
    deleteHall("No");
    EXPECT_EQ(Name(hall), "Hall");
    EXPECT_TRUE(deleted.isEmpty());
    // Declining must not even show a message.
    EXPECT_TRUE(PopMessages().isEmpty());

    // Refused by the store: the refusal's text, and the page is told nothing.
    ASSERT_EQ(Sql("CREATE TRIGGER t_keep BEFORE DELETE ON tbl_view BEGIN SELECT RAISE(ABORT, 'kept'); END"), 0);
    deleteHall("Yes");
    EXPECT_EQ(Name(hall), "Hall");
    EXPECT_TRUE(deleted.isEmpty());
    // The trigger is still installed, so this direct delete fails with the same code the panel
    // received.
    const int refused = Service()->ViewDelElement(hall);
    ASSERT_NE(refused, 0);
    ASSERT_EQ(PopMessages().size(), 1);
    EXPECT_EQ(PopMessages()[0].kind, 0);
    EXPECT_EQ(PopMessages()[0].text, TxtErrCode::GetInstance()->GetText(refused));
    ASSERT_EQ(Sql("DROP TRIGGER t_keep"), 0);

    // Deleted: the page is told, and the row goes with the service's event.
    deleteHall("Yes");
    EXPECT_EQ(Name(hall), "<gone>");
    EXPECT_EQ(deleted, QList<VY_INT>({hall}));
    EXPECT_EQ(PopMessages().size(), 1);
    EXPECT_TRUE(WaitUntil([&] { return Node(*panel, hall) == nullptr; }));
}

TEST_F(ViewPanelTest, ThePageMarksItsViewAndAClosedTabResetsTheSearch)
{
    const int hall = AddView("Hall");
    const int yard = AddView("Yard");
    auto panel = MakePanel();
    CViewBean shown;
    ASSERT_EQ(Service()->ViewGetElement(yard, shown), 0);
    // The page marks the view it shows: yard gets the selected icon and hall keeps its plain one.
    panel->SetCurrentView(shown);
    EXPECT_EQ(Icon(*panel, yard), QStringLiteral(":/png/custom_view_sel.png"));
    EXPECT_EQ(Icon(*panel, hall), QStringLiteral(":/png/custom_view_item.png"));

    TreeViewEx* view = panel->GetTreeView();
    QTest::keyClicks(panel->GetSearchEdit()->GetEditBox(), QStringLiteral("Hall"));
    const QModelIndex yardRow = Index(*panel, yard);
    ASSERT_TRUE(view->isRowHidden(yardRow.row(), yardRow.parent()));
    // Collapsing both groups first shows that ResetPanel expands them again, besides clearing the
    // filter and unhiding rows.
    view->collapseAll();
    panel->ResetPanel();
    EXPECT_TRUE(panel->GetSearchEdit()->GetEditBox()->text().isEmpty());
    const QModelIndex again = Index(*panel, yard);
    EXPECT_FALSE(view->isRowHidden(again.row(), again.parent()));
    EXPECT_TRUE(view->isExpanded(Index(*panel, ViewPanel::kCustomGroup)));
    EXPECT_TRUE(view->isExpanded(Index(*panel, ViewPanel::kDefaultGroup)));
}
