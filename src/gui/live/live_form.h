#pragma once

#include "gui/common/page_form.h"

class QLabel;

// The live page of one service screen, in its least form: it shows the tab name of its screen
// ("Live View(n)") and offers what the frame, the central tab areas and the persistence use. It has
// no panes and no PTZ pop-up, so the frame's move, show and minimise leave it as it is, it never
// enlarges a pane and therefore never reports full screen or hands a layout back to the service.
class LiveForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;

    // screen: the service screen, 0, 2, 3 or 4 for pages 1, 10, 11 and 12.
    explicit LiveForm(int screen, QWidget* parent = nullptr);
    ~LiveForm() override;

    int GetScreen() const { return m_nScreen; }
    // The page id the frame gives the live page of a service screen; -1 for a screen without one.
    static int PageIdOfScreen(int screen);

    void ResetForUser() override;

Q_SIGNALS:
    // pageId with true once the video area is full screen, with false once it is back.
    void sig_full_screen(int pageId, bool full);

public Q_SLOTS:
    // The frame's move, show and minimise, each carrying the frame's current page id.
    void frameMoveSlot(int pageId);
    void frameShowSlot(int pageId);
    void frameMinimizeSlot(int pageId);
    // Gives the service the grid's split mode back while one pane is enlarged; with no pane
    // enlarged the service already holds the grid's and nothing is sent.
    int RestoreIntLayout();

private:
    QString Name() const;

    const int m_nScreen;
    QLabel* m_pName = nullptr;
};
