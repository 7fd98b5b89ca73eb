#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class CCustomTabButton;
class PageForm;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QStackedLayout;
class TabCtrlWidget;

// The module tab bar with its page area, one per window: the main window's pages by page id, one
// tab per open page in a row, the tabs that do not fit in an overflow menu. Tabs can be reordered,
// closed, and dragged out: dropped on a tab bar the page moves there, dropped elsewhere the bar asks
// for an auxiliary window (dragTab_out). The pages belong to the main window; a bar only shows them.
class CCustomTabWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrBadPageId = 1;      // not 0 to 12
    static constexpr int kErrNoPage = 2;         // no page for the id, or a null page
    static constexpr int kErrInitialised = 3;    // InitTabs already ran
    static constexpr int kErrNoTab = 4;          // the id has no tab open in this bar
    static constexpr int kErrOpenElsewhere = 5;  // the page is open in another bar
    static constexpr int kErrHomeTab = 6;        // the main window's home tab stays open

    static constexpr int kPageCount = 13;
    static constexpr int kReservedWidth = 20;  // kept free right of the row (no company logo)
    static constexpr int kPageTabDrag = 1003;

    explicit CCustomTabWidget(QWidget* parent = nullptr);
    ~CCustomTabWidget() override;

    // Once, right after construction: the main frame's page table (id 9 null) and the window kind.
    int InitTabs(QWidget* const pages[kPageCount], bool isMain);
    int ConnectMenuActions();
    // Puts the page into the page stack, or shows it when its tab is already here.
    int AddPage(int id, QWidget* page);
    // Makes the page current and places its tab; false when this bar does not hold the page.
    bool ShowPage(int id, bool append, bool bringForward);
    // Closes the tab and hands the page back to the main window, closed.
    int CloseTab(int id, bool notifyPage);
    // The row's ids in row order, then the overflow list's.
    QList<int> GetTabIds() const;
    int GetCurrentPageId() const { return m_nCurrentId; }
    // Every page goes back to the main window, closed; the tabs stay as they are.
    int ReleasePages();

Q_SIGNALS:
    void show_page(int id);
    void dragTab_out(int id);
    void shut_down_aux();
    void resetMapData();

public Q_SLOTS:
    void on_tabbar_clicked(int id);
    void on_tabbar_closeClicked(int id);
    void OnMoveHorizonal(int x);
    void OnDragStart(int id);
    void OnDropEvent(int id);
    void ReFreshMenu();

    void connectLIVETAB();
    void connectPLAYBACKTAB();
    void connectMAPTAB();
    void connectDEVMANAGETAB();
    void connectALARMCONFIGTAB();
    void connectUSERTAB();
    void connectLOGTAB();
    void connectALARMRECTAB();
    void connectLIVETAB2();
    void connectLIVETAB3();
    void connectLIVETAB4();
    void connectWALLTAB();
    void connectRECPLANTAB();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static bool ValidId(int id) { return id >= 0 && id < kPageCount; }
    static QWidget* MainWindow();
    static int RowWidth(const QWidget* tab);

    CCustomTabButton* TabOf(int id) const { return ValidId(id) ? m_tabs[id] : nullptr; }
    PageForm* FindPage(int id) const;
    int FrontPosition() const { return m_bMain ? 1 : 0; }
    // Puts a tab into the row layout and the row list at one index.
    void InsertInRow(int index, CCustomTabButton* tab);
    void RemoveFromRow(CCustomTabButton* tab);
    void UpdateTabs();

    QWidget* m_pages[kPageCount] = {};
    CCustomTabButton* m_tabs[kPageCount] = {};
    QAction* m_actions[kPageCount] = {};
    QList<CCustomTabButton*> m_rowList;
    QList<CCustomTabButton*> m_overflowList;
    int m_nCurrentId = 0;
    bool m_bMain = true;
    bool m_bInitialised = false;
    int m_nReservedWidth = kReservedWidth;
    std::unique_ptr<QMenu> m_pMenu;

    QLabel* m_pHolder = nullptr;
    TabCtrlWidget* m_pTabBar = nullptr;
    QHBoxLayout* m_pRowLayout = nullptr;
    QPushButton* m_pAddBtn = nullptr;
    QWidget* m_pPageArea = nullptr;
    QStackedLayout* m_pStack = nullptr;
};
