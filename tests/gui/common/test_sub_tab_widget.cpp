// The sub tab widget of pages and dialogs: a strip of text tabs over a stack of sub-pages.
#include "gui/common/sub_tab_button.h"
#include "gui/common/sub_tab_widget.h"
#include "support/vym_gui_env.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Collects the debug lines written while it lives.
class DebugCapture
{
public:
    // Installing the handler gives back the previous one, which the destructor reinstalls. The
    // lines live in a static list because a QtMessageHandler is a plain function with no object.
    // Each new capture clears the list, so a nested capture sees only the lines written after it
    // began.
    DebugCapture() : m_previous(qInstallMessageHandler(&DebugCapture::Handle)) { Lines().clear(); }
    ~DebugCapture() { qInstallMessageHandler(m_previous); }

    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text)
    {
        // Only debug messages are kept; other types are neither stored nor passed on to the
        // previous handler.
        if (type == QtDebugMsg) {
            Lines().append(text);
        }
    }

    const QtMessageHandler m_previous;
};

class SubTabTest : public GuiTest
{
protected:
    bool StartsService() const override { return false; }

    // The three tabs are added in order, and the last one added becomes current. The pages start
    // without a parent, and AddTab takes them over: the clear and destruction test shows the
    // widget deleting them.
    void SetUp() override
    {
        GuiTest::SetUp();
        m_tabs = std::make_unique<CSubTabWidget>();
        for (const char* title : {"Device", "Group", "Latest Alarms"}) {
            auto* page = new QWidget;
            page->setObjectName(QString::fromLatin1(title));
            m_pages.push_back(page);
            ASSERT_EQ(m_tabs->AddTab(QString::fromLatin1(title), page), CSubTabWidget::kOk);
        }
        m_tabs->resize(800, 300);
        m_tabs->show();
    }

    // Finds the stack as the layout of the first page's parent, assuming all pages share that one
    // container; gives nullptr when that layout is not a QStackedLayout.
    QWidget* Shown() const
    {
        auto* container = m_pages.front()->parentWidget();
        auto* stack = qobject_cast<QStackedLayout*>(container->layout());
        return stack != nullptr ? stack->currentWidget() : nullptr;
    }

    // Lists the checked state of each button in index order.
    std::vector<bool> Checks() const
    {
        std::vector<bool> checks;
        for (int i = 0; i < m_tabs->GetTabCount(); ++i) {
            checks.push_back(m_tabs->GetButton(i)->isChecked());
        }
        return checks;
    }

    std::unique_ptr<CSubTabWidget> m_tabs;
    std::vector<QWidget*> m_pages;
};

}  // namespace

TEST_F(SubTabTest, AddedTabsSitLeftInOrderAndTheLastAddedIsCurrent)
{
    // Buttons are children of the label named "SubCustomTabBar", are laid out left to right
    // without overlapping and are at least 79×25; the first starts 5 px from the strip's left
    // edge, and each tooltip repeats its text.
    auto* strip = m_tabs->findChild<QLabel*>(QStringLiteral("SubCustomTabBar"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(m_tabs->GetCurrentIndex(), 2);
    EXPECT_EQ(Shown(), m_pages[2]);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true}));

    // right starts at -1, so a first button at x = 0 still passes the ordering check.
    int right = -1;
    for (int i = 0; i < m_tabs->GetTabCount(); ++i) {
        CSubTabButton* button = m_tabs->GetButton(i);
        EXPECT_EQ(button->parentWidget(), strip);
        EXPECT_EQ(button->objectName(), QStringLiteral("CustomTabBtn"));
        EXPECT_EQ(button->toolTip(), button->text());
        EXPECT_EQ(button->GetIndex(), i);
        EXPECT_TRUE(button->isCheckable());
        EXPECT_GE(button->width(), 79);
        EXPECT_GE(button->height(), 25);
        EXPECT_GT(button->x(), right) << i;
        right = button->geometry().right();
    }
    EXPECT_EQ(m_tabs->GetButton(0)->x(), strip->x() + 5);
    // The free space is right of the tabs.
    EXPECT_GT(strip->width() - right, 300);
    EXPECT_EQ(m_tabs->GetButton(1)->text(), QStringLiteral("Group"));
}

TEST_F(SubTabTest, ClickReportsTheTabBeforeSwitchingAndOnlyItIsChecked)
{
    // What the widget shows at the moment it reports each click.
    struct Seen {
        int index;
        int current;
        QWidget* shown;
    };
    std::vector<Seen> seen;
    // The slot records what the widget shows when sendTabIndex arrives: one emission per click,
    // sent before the switch, so it still sees the old index and page.
    QObject::connect(m_tabs.get(), &CSubTabWidget::sendTabIndex, [&](int index) {
        seen.push_back({index, m_tabs->GetCurrentIndex(), Shown()});
    });
    // Throughout the clicks below, this button's clicked(bool) signal is never emitted.
    QSignalSpy plainClicks(m_tabs->GetButton(1), SIGNAL(clicked(bool)));

    const struct {
        int press;
        int currentBefore;
        std::vector<bool> checks;
    } cases[] = {
        {1, 2, {false, true, false}},
        {1, 1, {false, true, false}},  // the current tab again: reported again, stays checked
        {0, 1, {true, false, false}},
    };
    for (const auto& c : cases) {
        seen.clear();
        QTest::mouseClick(m_tabs->GetButton(c.press), Qt::LeftButton);
        ASSERT_EQ(seen.size(), 1u) << c.press;
        EXPECT_EQ(seen[0].index, c.press);
        EXPECT_EQ(seen[0].current, c.currentBefore);
        EXPECT_EQ(seen[0].shown, m_pages[c.currentBefore]);
        EXPECT_EQ(m_tabs->GetCurrentIndex(), c.press);
        EXPECT_EQ(Shown(), m_pages[c.press]);
        EXPECT_EQ(Checks(), c.checks) << c.press;
    }
    EXPECT_EQ(plainClicks.count(), 0);

    // Switching in code is no operator click.
    seen.clear();
    // Switching through SetCurrentTab emits no sendTabIndex.
    EXPECT_EQ(m_tabs->SetCurrentTab(2), CSubTabWidget::kOk);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Shown(), m_pages[2]);
}

TEST_F(SubTabTest, IndexOutOfRangeLeavesTheStateAndWritesTheDebugLine)
{
    ASSERT_EQ(m_tabs->SetCurrentTab(1), CSubTabWidget::kOk);
    QSignalSpy reported(m_tabs.get(), &CSubTabWidget::sendTabIndex);
    // Index 3 equals the tab count, so it is the first index out of range. Each bad index gives
    // kErrBadIndex and exactly one debug line naming it, and leaves the current tab, the page
    // shown and the check states as they were.
    for (int index : {3, -1, 100}) {
        DebugCapture capture;
        EXPECT_EQ(m_tabs->SetCurrentTab(index), CSubTabWidget::kErrBadIndex) << index;
        EXPECT_EQ(DebugCapture::Lines(),
                  QStringList{QStringLiteral("CSubTabWidget::SetCurrentTab error!!! %1").arg(index)});
        EXPECT_EQ(m_tabs->GetCurrentIndex(), 1);
        EXPECT_EQ(Shown(), m_pages[1]);
        EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));

        DebugCapture clickCapture;
        // The click handler given the same bad index changes nothing and writes no line.
        m_tabs->on_tabbar_clicked(index);
        EXPECT_TRUE(DebugCapture::Lines().isEmpty()) << index;
        EXPECT_EQ(m_tabs->GetCurrentIndex(), 1);
    }
    EXPECT_EQ(reported.count(), 0);
    EXPECT_EQ(m_tabs->GetPage(3), nullptr);
    EXPECT_EQ(m_tabs->GetPage(-1), nullptr);
    EXPECT_EQ(m_tabs->GetButton(3), nullptr);
}

TEST_F(SubTabTest, PagesAreFoundByIndexAndTabsByPage)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_tabs->GetPage(i), m_pages[i]);
    }
    // SetCurrentPage finds the tab by its page pointer; a page not in the stack, or null, gives
    // kErrNotInStack.
    EXPECT_EQ(m_tabs->SetCurrentPage(m_pages[0]), CSubTabWidget::kOk);
    EXPECT_EQ(m_tabs->GetCurrentIndex(), 0);
    EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false}));

    QWidget stranger;
    EXPECT_EQ(m_tabs->SetCurrentPage(&stranger), CSubTabWidget::kErrNotInStack);
    EXPECT_EQ(m_tabs->SetCurrentPage(nullptr), CSubTabWidget::kErrNotInStack);
    EXPECT_EQ(m_tabs->GetCurrentIndex(), 0);

    // Bad additions leave the strip and the stack as they were.
    EXPECT_EQ(m_tabs->AddTab(QStringLiteral("None"), nullptr), CSubTabWidget::kErrNullPage);
    EXPECT_EQ(m_tabs->AddTab(QStringLiteral("Again"), m_pages[1]), CSubTabWidget::kErrDuplicate);
    EXPECT_EQ(m_tabs->GetTabCount(), 3);
    EXPECT_EQ(m_tabs->GetPage(1), m_pages[1]);
    EXPECT_EQ(m_tabs->GetButton(1)->text(), QStringLiteral("Group"));
    EXPECT_EQ(m_tabs->GetCurrentIndex(), 0);
}

TEST_F(SubTabTest, ClearDeletesTabsAndPagesAndTheWidgetStartsOver)
{
    QPointer<QWidget> page = m_pages[1];
    QPointer<CSubTabButton> button = m_tabs->GetButton(1);
    // Clear deletes the pages and the buttons, which the QPointers see, and resets the current
    // index to 0.
    ASSERT_EQ(m_tabs->Clear(), CSubTabWidget::kOk);
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(button.isNull());
    EXPECT_EQ(m_tabs->GetTabCount(), 0);
    EXPECT_EQ(m_tabs->GetCurrentIndex(), 0);
    EXPECT_EQ(m_tabs->GetPage(0), nullptr);

    auto* fresh = new QWidget;
    // The next tab added gets index 0 and is checked.
    ASSERT_EQ(m_tabs->AddTab(QStringLiteral("History Alarms"), fresh), CSubTabWidget::kOk);
    EXPECT_EQ(m_tabs->GetButton(0)->GetIndex(), 0);
    EXPECT_TRUE(m_tabs->GetButton(0)->isChecked());
    EXPECT_EQ(m_tabs->GetPage(0), fresh);

    // The widget's destruction takes its sub-pages with it.
    QPointer<QWidget> owned = fresh;
    // Destroying the widget deletes its sub-pages too.
    m_tabs.reset();
    EXPECT_TRUE(owned.isNull());
}
