#pragma once

#include "gui/common/wait_task_widget.h"

// Base of every main-window page. Its tasks cover every visible runner window with the waiting
// overlay. The main frame gives it its page id and calls ResetForUser after each login and user
// switch; the tab bars mark it open while it has a tab and tell it when that tab opens and closes.
class PageForm : public WaitTaskWidget
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrBadPageId = -1;  // not 0 to 12; nothing changed
    static constexpr int kMaxPageId = 12;

    explicit PageForm(QWidget* parent = nullptr);
    ~PageForm() override;

    int SetPageId(int id);
    int GetPageId() const { return m_nPageId; }
    void SetOpened(bool opened) { m_bOpened = opened; }
    bool IsOpened() const { return m_bOpened; }

    // Applies the current user's rights and data again.
    virtual void ResetForUser() = 0;
    // The page got a tab in a bar that did not hold it before.
    virtual void OnPageActivated();
    // The page's tab was closed, or its auxiliary window handed it back.
    virtual void OnPageClosed();

protected:
    // What a page needs only once it is seen (its tiles, panels, pop-ups) is made here, once, when the
    // page is first polished for showing or measuring, rather than in its constructor: the frame
    // builds every page, hidden, before the login window shows.
    virtual void BuildOnFirstShow();
    // Makes those parts now if they were not made yet, for a call that needs them before the show.
    void EnsureBuilt();
    bool IsBuilt() const { return m_bBuilt; }

    bool event(QEvent* event) override;

private:
    bool m_bBuilt = false;
    int m_nPageId = -1;
    bool m_bOpened = false;
};
