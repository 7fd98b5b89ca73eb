#pragma once

#include "common/common_types.h"
#include "gui/common/page_form.h"

#include <QList>

class QLabel;

// The playback page (page id 2) in its least form: it shows its module name and, once the alarm
// records ask for an alarm's recordings, the request it got (how many cameras, which period). It
// plays nothing and keeps no panes, so it never reports full screen.
class PlayBackForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = 2;
    static constexpr int kOk = 0;
    static constexpr int kErrBadPeriod = 2;  // the period ends before it begins; nothing kept

    explicit PlayBackForm(QWidget* parent = nullptr);
    ~PlayBackForm() override;

    // Shows the module name and the last request again.
    void ResetForUser() override;

    // The last request kept by OnRecordedPlayBack; no cameras and 0, 0 before the first.
    const QList<VY_ULONGLONG>& GetRequestedCameras() const { return m_oCameras; }
    VY_TIME_T GetRequestedBegin() const { return m_nBegin; }
    VY_TIME_T GetRequestedEnd() const { return m_nEnd; }

Q_SIGNALS:
    // pageId with true once the video area is full screen, with false once it is back.
    void sig_full_screen(int pageId, bool full);

public Q_SLOTS:
    // The recordings of cameras in [begin, end] (seconds since 1970, UTC), replacing the request
    // kept before; an empty list asks for nothing to be played.
    int OnRecordedPlayBack(const QList<VY_ULONGLONG>& cameras, VY_TIME_T begin, VY_TIME_T end);

private:
    void ShowRequest();

    QLabel* m_pName = nullptr;
    QLabel* m_pRequest = nullptr;
    QList<VY_ULONGLONG> m_oCameras;
    VY_TIME_T m_nBegin = 0;
    VY_TIME_T m_nEnd = 0;
    bool m_bRequested = false;
};
