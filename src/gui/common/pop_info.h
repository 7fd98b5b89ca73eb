#pragma once

#include "common/common_types.h"
#include "gui/common/pop_msg.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <string>

class QTimer;

namespace Ui {
class PopInfo;
}

// The program's one corner notification window ("System Message"). Pages post PopMsg records to
// it; it takes them only once the main window has registered itself. Widget of the GUI thread.
// It shows one message at a time for kDisplayMs at the bottom-right corner of the main window's
// screen, queues later ones and hides once none is left; the close button (or Escape) hides it at
// once; what still waits goes to the message history unshown. Every message reaches the history
// (already_show_msg) exactly once: when it is displayed, or when the toast is closed over it.
class PopInfo : public QDialog
{
    Q_OBJECT

public:
    enum Result {
        kOk = 0,
        kNoMainWindow = 1,       // nothing queued: no main window registered yet (or it is gone)
        kHandedToGuiThread = 2,  // called off the GUI thread: queued there by a posted call
    };

    // How long each message stays on display.
    static constexpr int kDisplayMs = 3000;
    // The lines a message may take; only what passes them is elided.
    static constexpr int kTextLines = 4;

    // On the GUI thread: the one instance, created without parent on the first call and deleted
    // with the application object. On another thread: the instance, or null before it exists.
    static PopInfo* GetInstance();
    ~PopInfo() override;

    // Queues a copy; a hidden window shows it at once.
    int AddMsg(const PopMsg& msg);

    // The main window calls it each time it maximises, with the width of its screen's available
    // area; null takes the registration back.
    void SetMainWindow(QWidget* window, int width);
    QWidget* GetMainWindow() const { return m_pMainWindow.data(); }
    int GetScreenWidth() const { return m_nScreenWidth; }

    // The message on display and those waiting behind it, oldest first; empty while hidden.
    QList<PopMsg> GetMsgs() const;

    // Where a window of `size` goes in the available `area` of the main window's screen: its
    // bottom-right corner, or with the cursor beyond `screenWidth` on a main screen that starts at
    // x 0, the same corner of an equally wide screen to its right.
    static QPoint PlaceIn(const QRect& area, int screenWidth, int cursorX, const QSize& size);

    // The folder or task type the link button acts on: those of the last message of kind 2 or 3.
    std::string GetOpenPath() const { return m_strOpenPath; }
    int GetTaskType() const { return m_nTaskType; }

    // What the link button opens for a kind-2 message's folder: the folder as a local-file URL, so
    // that "#", "?", "%" and blanks stay part of the path.
    static QUrl FolderUrl(const std::string& localPath);

Q_SIGNALS:
    // The task window's tab to show, for a message about a started background task.
    void show_task(VY_INT kind);
    // A message was displayed, or flushed unshown by Close: the message history takes it.
    void already_show_msg(const PopMsg& msg);
    // The History button: the pop-up frame opens its "Info" page.
    void show_history();

public Q_SLOTS:
    // The display period ended: the next message, or hidden when none waits.
    void OnTimeout();

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void on_btnClose_clicked();
    void on_btnHistory_clicked();
    void on_btnNext_clicked();
    void on_btnOpen_clicked();

private:
    explicit PopInfo(QWidget* parent = nullptr);

    void Display(const PopMsg& msg);
    void Place();

    Ui::PopInfo* m_ui;
    QTimer* m_pTimer = nullptr;
    QList<PopMsg> m_oQueue;
    PopMsg m_oShown;
    QPointer<QWidget> m_pMainWindow;
    int m_nScreenWidth = 0;
    std::string m_strOpenPath;
    int m_nTaskType = -1;
};
