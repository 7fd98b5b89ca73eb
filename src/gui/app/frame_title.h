#pragma once

#include <QMap>
#include <QPoint>
#include <QWidget>

#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QMenu;
class QTimer;

namespace Ui {
class FrameTitle;
}

// Title bar of the frameless main window: product caption, the system menu (lock, switch user, the
// pages, settings, manual, about, language, exit), quick buttons and the window buttons. It handles no
// window or login itself: the main window connects its signals. Dragging it moves the window unless
// that is maximised; the right-most kButtonZone pixels, where the buttons sit, neither drag nor
// maximise.
class FrameTitle : public QWidget
{
    Q_OBJECT

public:
    // Width of the button zone at the right end.
    static constexpr int kButtonZone = 170;
    // Delay between a menu choice of Lock or Switch User and its signal, so the menu closes first.
    static constexpr int kMenuActionDelayMs = 100;

    explicit FrameTitle(QWidget* parent = nullptr);
    ~FrameTitle() override;

    // Rebuilds the system menu for the user logged in now (level, rights, manual setting).
    void RefreshMenu();
    // The main window's maximised state: picks the maximise or restore picture and stops dragging.
    void SetMaxState(bool maximized);

    bool IsMaxState() const { return m_maximized; }
    bool IsPressed() const { return m_pressed; }
    // The language code in use, read once at construction.
    const std::string& GetCurrentLang() const { return m_strCurrentLang; }

Q_SIGNALS:
    void showMax();
    void showMin();
    // A page entry of the system menu: page id 0 to 8.
    void showLiveTab_signals(int pageId);
    void switch_user();
    void lock_user();
    void exit_signal();

public Q_SLOTS:
    void controlPanelTab_slots();
    void liveTab_slots();
    void playBackTab_slots();
    void mapTab_slots();
    void devManageTab_slots();
    void alarmConfigTab_slots();
    void userManageTab_slots();
    void logTab_slots();
    void alarmRecTab_slots();
    // Kept for their connections; no control reaches them.
    void wallTab_slots();
    void recPlanTab_slots();
    // Modal dialogs built and destroyed per call.
    void systemcfg_slots();
    void aboutVyManagerWnd_slots();
    void broadcast_slots();
    // Opens the manual of the language in use, else the English one.
    void userManual_slots();
    void on_changeBtn_clicked();
    void on_lockBtn_clicked();
    void OnSwitchUserAction();
    void OnLockUIAction();
    // Stores a newly chosen language; it takes effect at the next start.
    void OnClickLang(QAction* action);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool InDragArea(const QPoint& pos) const;
    void FillLanguageMenu();
    void CheckCurrentLang();

    std::unique_ptr<Ui::FrameTitle> m_ui;
    // The button does not own its menu; replaced on every refresh.
    std::unique_ptr<QMenu> m_pSystemMenu;
    QPoint m_dragOrigin;
    bool m_pressed = false;
    bool m_maximized = false;
    std::string m_strCurrentLang;

    QAction* m_pLockAction = nullptr;
    QAction* m_pSwitchAction = nullptr;
    QAction* m_pExitAction = nullptr;
    QAction* m_pPageActions[10] = {};
    QAction* m_pManualAction = nullptr;
    QAction* m_pAboutAction = nullptr;
    QAction* m_pLangAction = nullptr;
    QMenu* m_pLangMenu = nullptr;
    QActionGroup* m_pLangGroup = nullptr;
    QMap<QAction*, std::string> m_oLangMap;
    // Single-shot timers of the delayed menu entries (restarted, never stacked).
    QTimer* m_pLockTimer = nullptr;
    QTimer* m_pSwitchTimer = nullptr;
};
