#pragma once

#include "common/common_observer.h"

#include <QIcon>
#include <QWidget>

class CEventBean;
class CVoiceStatusBean;
class RelayChannel;
class RelayedEvent;
class VideoPlay;

namespace Ui {
class PreviewPanel;
}

// The collapsible live preview floating over the TV wall page: an arrow strip and, expanded, one live
// pane in which the page shows the selected wall pane's camera. It keeps the pane's render timer in
// step with the service's play events and stops an open two-way audio when it goes.
class PreviewPanel : public QWidget, public IObserver<CEventBean>, public IObserver<CVoiceStatusBean>
{
    Q_OBJECT

public:
    static constexpr int kExpandedWidth = 300;
    static constexpr int kCollapsedWidth = 12;
    static constexpr int kHeight = 200;

    explicit PreviewPanel(QWidget* parent = nullptr);
    ~PreviewPanel() override;

    PreviewPanel(const PreviewPanel&) = delete;
    PreviewPanel& operator=(const PreviewPanel&) = delete;

    void SetExpanded(bool expand);
    void ToggleExpanded();
    bool IsExpanded() const { return m_bExpanded; }
    VideoPlay* GetVideoPlay() const { return m_pVideo; }

    // Any thread: only posts the copy to the GUI thread.
    void Update(const CEventBean& event) override;
    void Update(const CVoiceStatusBean& status) override;

Q_SIGNALS:
    void resize_signal(int width, int height);
    void show_signal();

public Q_SLOTS:
    void OnReportEvent(const RelayedEvent& event);
    void OnVoiceStatus(const CVoiceStatusBean& status);
    void on_pushButton_clicked();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    Ui::PreviewPanel* m_ui;
    QIcon m_oLeft;
    QIcon m_oRight;
    VideoPlay* m_pVideo;
    bool m_bExpanded = false;
    RelayChannel* m_pRelay;
};
