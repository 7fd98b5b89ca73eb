#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <array>

class VideoPlay;

// Worker of the alarm video page that starts camera i of its list in pane i, main stream, a failed
// start reported by the pane. It may run on a thread of its own: each start is queued to the pane
// on the GUI thread, and a pane gone by then is left out.
class GroupPlayViewThread : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPanes = 64;
    static constexpr int kMainStream = 0;

    GroupPlayViewThread();
    ~GroupPlayViewThread() override;

    // Before the worker moves to its thread: the owner's panes in pane order (at most 64 read).
    int SetPanes(VideoPlay* const* panes, int count);
    // At most one camera per pane; the rest is dropped.
    int SetCameras(const QList<unsigned long long>& cameras);

public Q_SLOTS:
    void groupPlayView();

private:
    std::array<QPointer<VideoPlay>, kPanes> m_oPanes;
    QList<unsigned long long> m_oCameras;
};
