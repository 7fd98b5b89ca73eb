/*
 * Runs a module tab bar and its page stack: a row of CCustomTabButtons on the strip, an overflow
 * list of tabs that do not fit (reached through the add button's menu), and a QStackedLayout
 * showing the current page. InitTabs must run first; it creates a hidden tab and a menu action for
 * each non-null page. AddPage puts a page in the stack, ShowPage makes it current and places its
 * tab, and CloseTab removes both and hands the page to the top-level "Frame" widget. UpdateTabs
 * trims the row to what fits, moving tabs between the row's end and the overflow's front. A tab
 * dragged off the bar closes here and reopens where it is dropped.
 */
#include "gui/app/custom_tab_widget.h"

#include "gui/app/custom_tab_button.h"
#include "gui/app/home_btn.h"
#include "gui/app/tab_ctrl_widget.h"
#include "gui/app/tab_row_fit.h"
#include "gui/common/drag_seam.h"
#include "gui/common/page_form.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyleOption>
#include <QVBoxLayout>

// The menu has no parent; the unique pointer owns it.
CCustomTabWidget::CCustomTabWidget(QWidget* parent) : QWidget(parent), m_pMenu(std::make_unique<QMenu>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pTabBar = new TabCtrlWidget(this);
    m_pTabBar->setObjectName(QStringLiteral("CustomTabBar"));
    // A page tab dropped on the strip arrives as its id and reopens here.
    connect(m_pTabBar, &TabCtrlWidget::drop_enter, this, &CCustomTabWidget::OnDropEvent);
    m_pHolder = new QLabel(this);
    m_pHolder->setObjectName(QStringLiteral("CustomTabBar"));

    m_pAddBtn = new QPushButton(this);
    m_pAddBtn->setObjectName(QStringLiteral("MainCustomTabAdd"));
    // Hidden until a tab overflows; UpdateTabs shows it.
    m_pAddBtn->hide();
    m_pRowLayout = new QHBoxLayout;
    m_pRowLayout->setSpacing(0);
    m_pRowLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch stays after the tabs and keeps them packed at the left.
    m_pRowLayout->addStretch();
    m_pTabBar->setLayout(m_pRowLayout);
    auto* holderLayout = new QHBoxLayout(m_pHolder);
    holderLayout->setSpacing(0);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_pTabBar);
    holderLayout->addWidget(m_pAddBtn);
    // The product record has no company logo, so none is shown and the reserved width stays 20.

    layout->addWidget(m_pHolder);
    m_pPageArea = new QWidget(this);
    m_pPageArea->setObjectName(QStringLiteral("CustomTab"));
    m_pStack = new QStackedLayout(m_pPageArea);
    layout->addWidget(m_pPageArea);

    // The home page id counts as current until another page is shown.
    m_nCurrentId = 0;
}

CCustomTabWidget::~CCustomTabWidget()
{
    // The tabs, the strip and the page area are children; pages still in the stack go with the area.
    m_rowList.clear();
    m_overflowList.clear();
}

// Runs once: a null table returns kErrNoPage and a second call kErrInitialised, and neither
// changes anything.
int CCustomTabWidget::InitTabs(QWidget* const pages[kPageCount], bool isMain)
{
    if (pages == nullptr) {
        return kErrNoPage;
    }
    if (m_bInitialised) {
        return kErrInitialised;
    }
    m_bInitialised = true;
    m_bMain = isMain;
    // A null slot gets no tab and no action, so every later lookup of that id finds null.
    for (int id = 0; id < kPageCount; ++id) {
        m_pages[id] = pages[id];
        if (m_pages[id] == nullptr) {
            continue;
        }
        const QString caption = HomeBtn::GetTabName(id);
        // Actions fill the overflow menu; ConnectMenuActions binds them to their pages.
        m_actions[id] = new QAction(caption, this);
        // On the strip from the start, so the row layout never re-parents (and hides) a tab.
        auto* tab = new CCustomTabButton(caption, CCustomTabButton::InactiveIcon(id), CCustomTabButton::ActiveIcon(id),
                                         m_pTabBar);
        // Stays hidden until ShowPage places it in the row.
        tab->hide();
        tab->SetTabId(id);
        if (id == 0) {
            tab->setObjectName(QStringLiteral("CCustomTabMainButton"));
        }
        connect(tab, &CCustomTabButton::clicked, this, &CCustomTabWidget::on_tabbar_clicked);
        connect(tab, &CCustomTabButton::closeClicked, this, &CCustomTabWidget::on_tabbar_closeClicked);
        connect(tab, &CCustomTabButton::drag_completed, this, &CCustomTabWidget::OnMoveHorizonal);
        connect(tab, &CCustomTabButton::drag_start, this, &CCustomTabWidget::OnDragStart);
        m_tabs[id] = tab;
    }
    return kOk;
}

// Binds each page's menu action to the slot that shows it; ids 0 and 9 have none. UniqueConnection
// lets this run more than once without doubling a connection.
int CCustomTabWidget::ConnectMenuActions()
{
    using Slot = void (CCustomTabWidget::*)();
    const struct {
        int id;
        Slot slot;
    } entries[] = {{1, &CCustomTabWidget::connectLIVETAB},        {2, &CCustomTabWidget::connectPLAYBACKTAB},
                   {3, &CCustomTabWidget::connectMAPTAB},         {4, &CCustomTabWidget::connectDEVMANAGETAB},
                   {5, &CCustomTabWidget::connectALARMCONFIGTAB}, {6, &CCustomTabWidget::connectUSERTAB},
                   {7, &CCustomTabWidget::connectLOGTAB},         {8, &CCustomTabWidget::connectALARMRECTAB},
                   {10, &CCustomTabWidget::connectLIVETAB2},      {11, &CCustomTabWidget::connectLIVETAB3},
                   {12, &CCustomTabWidget::connectLIVETAB4}};
    for (const auto& e : entries) {
        if (m_actions[e.id] != nullptr) {
            connect(m_actions[e.id], &QAction::triggered, this, e.slot, Qt::UniqueConnection);
        }
    }
    return kOk;
}

// A tab already in the row or the overflow just shows its page. Otherwise the page joins the stack
// and no tab is placed yet; the caller's ShowPage places it. Returns kErrBadPageId, kErrNoPage or
// kErrOpenElsewhere when refused.
int CCustomTabWidget::AddPage(int id, QWidget* page)
{
    if (!ValidId(id)) {
        return kErrBadPageId;
    }
    CCustomTabButton* tab = m_tabs[id];
    if (tab != nullptr && (m_rowList.contains(tab) || m_overflowList.contains(tab))) {
        ShowPage(id, false, true);
        return kOk;
    }
    if (page == nullptr) {
        return kErrNoPage;
    }
    auto* form = qobject_cast<PageForm*>(page);
    // A page already in this stack is not added again; it is only marked open.
    if (m_pStack->indexOf(page) < 0) {
        // A page shows in one place only: one open in another bar stays there.
        if (form != nullptr && form->IsOpened()) {
            return kErrOpenElsewhere;
        }
        m_pStack->addWidget(page);
    }
    if (form != nullptr) {
        form->SetOpened(true);
    }
    return kOk;
}

// A tab in the row only refreshes the states. A tab in the overflow stays there unless
// bringForward, and otherwise moves to the front. A tab in neither list is new: its page is
// activated, and it goes to the row's end with append, else to the front. Returns false when the
// page is not in this stack.
bool CCustomTabWidget::ShowPage(int id, bool append, bool bringForward)
{
    // Emitted before any check, even for a page that is not in this stack.
    Q_EMIT show_page(id);
    PageForm* page = FindPage(id);
    if (page == nullptr) {
        return false;
    }
    m_pStack->setCurrentWidget(page);
    m_nCurrentId = id;
    CCustomTabButton* tab = TabOf(id);
    if (tab == nullptr) {
        // A page without a tab still becomes current.
        return true;
    }

    const bool inRow = m_rowList.contains(tab);
    const bool inOverflow = m_overflowList.contains(tab);
    if (inRow || (inOverflow && !bringForward)) {
        UpdateTabs();
        ReFreshMenu();
        return true;
    }
    if (inOverflow) {
        m_overflowList.removeOne(tab);
        tab->show();
    } else {
        page->OnPageActivated();
        if (append) {
            // Appending behind tabs that already wait keeps the order: with row A B and overflow
            // C, an appended D lands after C, not in the row.
            if (m_overflowList.isEmpty()) {
                tab->show();
                InsertInRow(m_rowList.size(), tab);
            } else {
                m_overflowList.append(tab);
                tab->hide();
            }
            UpdateTabs();
            ReFreshMenu();
            return true;
        }
        tab->show();
    }
    // UpdateTabs then pushes whatever no longer fits from the row's end into the overflow.
    InsertInRow(FrontPosition(), tab);
    UpdateTabs();
    ReFreshMenu();
    return true;
}

// Returns kErrNoTab for a tab in neither list, so its page stays in the stack; otherwise the tab
// and every stacked page with that id leave.
int CCustomTabWidget::CloseTab(int id, bool notifyPage)
{
    CCustomTabButton* tab = TabOf(id);
    if (tab == nullptr || (!m_rowList.contains(tab) && !m_overflowList.contains(tab))) {
        return kErrNoTab;
    }
    // Closing falls back to the home page, so the main window's home tab itself never closes.
    if (id == 0 && m_bMain) {
        return kErrHomeTab;
    }
    // The waiting tabs are unselected so none keeps a selected look once the current page changes.
    for (CCustomTabButton* waiting : m_overflowList) {
        waiting->SetSelected(false);
    }
    RemoveFromRow(tab);
    tab->SetSelected(false);
    tab->hide();
    m_overflowList.removeOne(tab);

    // Where the home page is not in this stack, ShowPage(0) returns false and m_nCurrentId stays
    // the closed id, which the branch below catches.
    ShowPage(0, false, true);
    if (!m_bMain && m_nCurrentId == id) {
        // No home page here: the row's front tab takes over, so the closed page is never current.
        const QList<CCustomTabButton*>& rest = m_rowList.isEmpty() ? m_overflowList : m_rowList;
        if (!rest.isEmpty()) {
            ShowPage(rest.first()->GetTabId(), false, true);
        }
    }

    QWidget* mainWindow = MainWindow();
    // Walks backwards, so removing an entry does not shift those still to visit.
    for (int i = m_pStack->count() - 1; i >= 0; --i) {
        auto* page = qobject_cast<PageForm*>(m_pStack->widget(i));
        if (page == nullptr || page->GetPageId() != id) {
            continue;
        }
        m_pStack->removeWidget(page);
        // Re-parented to the main window so it outlives this bar, and marked closed so AddPage
        // elsewhere accepts it.
        page->setParent(mainWindow);
        page->SetOpened(false);
        // OnDragStart passes false, so a dragged page is not told it closed.
        if (notifyPage) {
            page->OnPageClosed();
        }
    }
    UpdateTabs();
    return kOk;
}

QList<int> CCustomTabWidget::GetTabIds() const
{
    QList<int> ids;
    for (const CCustomTabButton* tab : m_rowList) {
        ids.append(tab->GetTabId());
    }
    for (const CCustomTabButton* tab : m_overflowList) {
        ids.append(tab->GetTabId());
    }
    return ids;
}

// Empties the whole stack, each PageForm marked closed and notified; the tabs and both lists are
// left as they are.
int CCustomTabWidget::ReleasePages()
{
    QWidget* mainWindow = MainWindow();
    for (int i = m_pStack->count() - 1; i >= 0; --i) {
        QWidget* widget = m_pStack->widget(i);
        m_pStack->removeWidget(widget);
        if (auto* page = qobject_cast<PageForm*>(widget)) {
            page->SetOpened(false);
            page->OnPageClosed();
        }
        // Widgets that are not PageForms go back to the main window too.
        widget->setParent(mainWindow);
    }
    return kOk;
}

void CCustomTabWidget::on_tabbar_clicked(int id)
{
    if (!ValidId(id)) {
        return;
    }
    // Each tab's icon and selection are set for the clicked id before ShowPage does the same
    // through UpdateTabs.
    m_nCurrentId = id;
    for (CCustomTabButton* tab : m_rowList) {
        tab->setVisible(true);
    }
    for (CCustomTabButton* tab : m_tabs) {
        if (tab == nullptr) {
            continue;
        }
        const bool selected = tab->GetTabId() == id;
        if (selected) {
            tab->SetActiveIcon();
        } else {
            tab->SetInactiveIcon();
        }
        tab->SetSelected(selected);
    }
    ShowPage(id, false, true);
}

void CCustomTabWidget::on_tabbar_closeClicked(int id)
{
    CloseTab(id, true);
    // By now CloseTab's UpdateTabs has refilled the row from the overflow wherever room allowed.
    if (m_rowList.isEmpty()) {
        Q_EMIT shut_down_aux();
    }
}

// Uses the current id because the press already made the dragged tab current. The tab goes between
// the neighbours whose centres bracket x: with centres 40, 120 and 200 left, x 150 lies in [120,
// 200), so it goes at index 2. The home tab, or a tab not in the row, is not moved and the layout
// puts it back.
void CCustomTabWidget::OnMoveHorizonal(int x)
{
    CCustomTabButton* tab = TabOf(m_nCurrentId);
    if (m_nCurrentId == 0 || tab == nullptr || !m_rowList.contains(tab)) {
        m_pRowLayout->update();
        return;
    }
    RemoveFromRow(tab);
    bool placed = false;
    for (int i = 0; i < m_rowList.size() - 1; ++i) {
        if (m_rowList.at(i)->geometry().center().x() <= x && x < m_rowList.at(i + 1)->geometry().center().x()) {
            InsertInRow(i + 1, tab);
            placed = true;
            break;
        }
    }
    // An empty row, or x at or past the last centre, sends the tab to the end.
    if (!placed && (m_rowList.isEmpty() || x >= m_rowList.last()->geometry().center().x())) {
        InsertInRow(m_rowList.size(), tab);
        placed = true;
    }
    if (!placed) {
        // Left of every other tab (in the main window, of every tab but the home tab).
        InsertInRow(FrontPosition(), tab);
    }
    m_pRowLayout->update();
}

// Closes the tab without telling its page, then runs a drag that carries the page id and a
// half-size snapshot. A drop on a strip reopens the page through OnDropEvent, so IsOpened
// afterwards shows whether it landed; if not, dragTab_out asks for a new window.
void CCustomTabWidget::OnDragStart(int id)
{
    if (!ValidId(id) || id == 0 || m_pages[id] == nullptr) {
        return;
    }
    if (CloseTab(id, false) != kOk) {
        return;
    }

    auto* payload = new QMimeData;
    // The id travels as an object property, with "type" marking a page tab drag, rather than in a
    // MIME format.
    payload->setProperty("type", kPageTabDrag);
    payload->setProperty("id", id);
    auto drag = std::make_unique<QDrag>(this);
    drag->setMimeData(payload);
    const QPixmap snapshot = m_pages[id]->grab();
    // Half size with the aspect kept: a 1280x720 page gives a 640x360 picture.
    drag->setPixmap(snapshot.scaled(static_cast<int>(snapshot.width() / 2.0), static_cast<int>(snapshot.height() / 2.0),
                                    Qt::KeepAspectRatio, Qt::FastTransformation));
    // A drop on a tab strip reopens the page from inside this call.
    DragSeam::Exec(drag.get(), Qt::MoveAction, Qt::MoveAction);
    drag.reset();

    auto* page = qobject_cast<PageForm*>(m_pages[id]);
    if (page != nullptr && !page->IsOpened()) {
        Q_EMIT dragTab_out(id);
    }
    // A stack left with no page reports shut_down_aux.
    if (m_pStack->count() == 0) {
        Q_EMIT shut_down_aux();
    }
}

void CCustomTabWidget::OnDropEvent(int id)
{
    // An invalid id, or a slot without a page, is ignored.
    if (!ValidId(id) || m_pages[id] == nullptr) {
        return;
    }
    // A refusal from AddPage, such as the page being open elsewhere, leaves everything as it was.
    if (AddPage(id, m_pages[id]) != kOk) {
        return;
    }
    ShowPage(id, false, true);
}

// Rebuilds the menu in overflow order; the actions belong to this widget, and the menu only lists
// them.
void CCustomTabWidget::ReFreshMenu()
{
    m_pMenu->clear();
    for (const CCustomTabButton* tab : m_overflowList) {
        if (QAction* action = m_actions[tab->GetTabId()]) {
            m_pMenu->addAction(action);
        }
    }
    m_pAddBtn->setMenu(m_pMenu.get());
}

void CCustomTabWidget::connectLIVETAB()
{
    ShowPage(1, false, true);
}

void CCustomTabWidget::connectPLAYBACKTAB()
{
    ShowPage(2, false, true);
}

void CCustomTabWidget::connectMAPTAB()
{
    ShowPage(3, false, true);
}

void CCustomTabWidget::connectDEVMANAGETAB()
{
    ShowPage(4, false, true);
}

void CCustomTabWidget::connectALARMCONFIGTAB()
{
    ShowPage(5, false, true);
}

void CCustomTabWidget::connectUSERTAB()
{
    ShowPage(6, false, true);
}

void CCustomTabWidget::connectLOGTAB()
{
    ShowPage(7, false, true);
}

void CCustomTabWidget::connectALARMRECTAB()
{
    ShowPage(8, false, true);
}

void CCustomTabWidget::connectLIVETAB2()
{
    ShowPage(10, false, true);
}

void CCustomTabWidget::connectLIVETAB3()
{
    ShowPage(11, false, true);
}

void CCustomTabWidget::connectLIVETAB4()
{
    ShowPage(12, false, true);
}

// This program has no TV wall or recording-plan tab.
void CCustomTabWidget::connectWALLTAB() {}

void CCustomTabWidget::connectRECPLANTAB() {}

// Lets the style sheet paint this QWidget subclass's background, which Qt does not draw for it
// otherwise.
void CCustomTabWidget::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CCustomTabWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can change how many tabs fit.
    UpdateTabs();
}

// The first top-level widget named "Frame", or null; pages leaving this bar are re-parented to it.
QWidget* CCustomTabWidget::MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("Frame")) {
            return widget;
        }
    }
    return nullptr;
}

// With a hint of 120, a minimum of 150 and no set maximum the result is 150; with a hint of 200
// and a minimum of 150 it is 200.
int CCustomTabWidget::RowWidth(const QWidget* tab)
{
    // What the row layout gives a tab: its size hint within its limits, also while it is hidden.
    const int hint = qMax(tab->sizeHint().width(), tab->minimumSizeHint().width());
    return qMax(tab->minimumWidth(), qMin(hint, tab->maximumWidth()));
}

// Matches the stacked PageForms by their own page id, not by stack index.
PageForm* CCustomTabWidget::FindPage(int id) const
{
    for (int i = 0; i < m_pStack->count(); ++i) {
        auto* page = qobject_cast<PageForm*>(m_pStack->widget(i));
        if (page != nullptr && page->GetPageId() == id) {
            return page;
        }
    }
    return nullptr;
}

void CCustomTabWidget::InsertInRow(int index, CCustomTabButton* tab)
{
    // Row-list index k is layout index k: the stretch holds index 0 until a tab goes before it.
    m_pRowLayout->insertWidget(qBound(0, index, m_pRowLayout->count()), tab);
    // qBound clamps an out-of-range index to the ends, for the layout and the list separately.
    m_rowList.insert(qBound(0, index, m_rowList.size()), tab);
}

void CCustomTabWidget::RemoveFromRow(CCustomTabButton* tab)
{
    m_pRowLayout->removeWidget(tab);
    m_rowList.removeOne(tab);
}

// Id 9 is skipped. Fit gets the widths of the row tabs and then the overflow tabs, in order, and
// returns how many of them go in the row. Extra row tabs move from the row's end to the overflow's
// front, and missing ones come back from the overflow's front, so row plus overflow keeps one
// order. With row A B C and overflow D, a result of 2 gives row A B and overflow C D.
void CCustomTabWidget::UpdateTabs()
{
    for (int id = 0; id < kPageCount; ++id) {
        CCustomTabButton* tab = m_tabs[id];
        if (tab == nullptr || id == 9) {
            continue;
        }
        const bool current = id == m_nCurrentId;
        tab->SetSelected(current);
        if (current) {
            tab->SetActiveIcon();
        } else {
            tab->SetInactiveIcon();
        }
    }

    QVector<int> widths;
    for (const CCustomTabButton* tab : m_rowList) {
        widths.append(RowWidth(tab));
    }
    for (const CCustomTabButton* tab : m_overflowList) {
        widths.append(RowWidth(tab));
    }
    const int rowCount = TabRowFit::Fit(widths, m_rowList.size(), width() - m_nReservedWidth);
    const bool moved = rowCount != m_rowList.size();
    while (m_rowList.size() > rowCount) {
        CCustomTabButton* tab = m_rowList.last();
        RemoveFromRow(tab);
        tab->hide();
        m_overflowList.prepend(tab);
    }
    while (m_rowList.size() < rowCount) {
        CCustomTabButton* tab = m_overflowList.takeFirst();
        tab->show();
        InsertInRow(m_rowList.size(), tab);
    }
    if (moved) {
        ReFreshMenu();
    }
    // The add button shows only while a tab waits in the overflow.
    m_pAddBtn->setVisible(!m_overflowList.isEmpty());
    m_pRowLayout->update();
}
