#pragma once

#include "common/common_types.h"
#include "gui/common/pop_msg.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;

// The program's one corner notification window ("System Message"). Pages post PopMsg records to
// it; it takes them only once the main window has registered itself. Widget of the GUI thread.
// This form queues every message and shows itself; the queue empties whenever the window hides.
class PopInfo : public QDialog
{
    Q_OBJECT

public:
    enum Result {
        kOk = 0,
        kNoMainWindow = 1,       // nothing queued: no main window registered yet (or it is gone)
        kHandedToGuiThread = 2,  // called off the GUI thread: queued there by a posted call
    };

    // On the GUI thread: the one instance, created without parent on the first call and deleted
    // with the application object. On another thread: the instance, or null before it exists.
    static PopInfo* GetInstance();
    ~PopInfo() override;

    // Queues a copy and shows the window when it is hidden.
    int AddMsg(const PopMsg& msg);

    // The main window calls it each time it maximises, with the width of its screen's available
    // area; null takes the registration back.
    void SetMainWindow(QWidget* window, int width);
    QWidget* GetMainWindow() const { return m_pMainWindow.data(); }
    int GetScreenWidth() const { return m_nScreenWidth; }

    // The messages waiting in the queue, oldest first.
    QList<PopMsg> GetMsgs() const { return m_oQueue; }

Q_SIGNALS:
    // The task window's tab to show, for a message about a started background task.
    void show_task(VY_INT kind);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    explicit PopInfo(QWidget* parent = nullptr);

    void ShowLatest();

    QList<PopMsg> m_oQueue;
    QPointer<QWidget> m_pMainWindow;
    int m_nScreenWidth = 0;
    QLabel* m_pTime = nullptr;
    QLabel* m_pText = nullptr;
};
