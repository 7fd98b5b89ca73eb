#pragma once

#include "common/common_observer.h"
#include "gui/common/dialog_ex.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"

class RelayChannel;
class RelayedEvent;
class VideoPlay;

namespace Ui {
class VideoPlayDlg;
}

// The body of the pop-out player: one live pane covering the whole dialog, fed the stream and play
// state events of its own window and the two-way audio notices through the event relay. It reports
// a stream lost for good (the pane back at "live requested") through closePlayView. Destroying it
// ends a running two-way audio, wherever it was started: the system holds only one.
class VideoPlayDlg : public DialogEx, public IObserver<CEventBean>, public IObserver<CVoiceStatusBean>
{
    Q_OBJECT

public:
    static constexpr int kStreamState = 6;
    static constexpr int kPlayState = 26;
    static constexpr int kSubStream = 1;

    explicit VideoPlayDlg(QWidget* parent = nullptr);
    ~VideoPlayDlg() override;

    // Live video of the camera on the sub stream, a failed start later reported by the pane: 0 when
    // the start was launched, else the pane's result.
    int PlayCamera(unsigned long long cameraId);
    VideoPlay* GetPane() const { return m_pPane; }

    // The notifying thread: hand the record to the relay and touch nothing else.
    void Update(const CEventBean& event) override;
    void Update(const CVoiceStatusBean& status) override;

Q_SIGNALS:
    void closePlayView();

public Q_SLOTS:
    void OnReportEvent(const RelayedEvent& event);
    void OnVoiceStatus(const CVoiceStatusBean& status);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    VideoPlay* m_pPane = nullptr;
    Ui::VideoPlayDlg* m_ui;
    RelayChannel* m_pRelay = nullptr;
};
