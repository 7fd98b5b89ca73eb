#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QCloseEvent;
class QTimer;

namespace Ui {
class VideoCameraInfo;
}

// The floating window with the live statistics of one pane's stream: the camera's name as title, frame rate,
// resolution, bit rate, encoding and packet loss, refreshed every 2 s while shown. Every value that cannot be read
// shows "--".
class VideoCameraInfo : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kNotShown = 1;  // SetPaneInfo on a hidden window: nothing stored
    static constexpr int kRefreshMs = 2000;

    explicit VideoCameraInfo(QWidget* parent = nullptr);
    ~VideoCameraInfo() override;

    // Shows the values of one pane and (re)starts the refresh cycle. Callers show the window first.
    int SetPaneInfo(unsigned long long cameraId, void* hWnd, int paneIndex, int playState);

    // Stateless and widget-free: the pane's stream-information worker calls them on its thread. Each returns the
    // facade's result and leaves text unchanged when that is not 0.
    static int GetResolutionText(void* hWnd, QString& text);
    static int GetBitRateText(void* hWnd, QString& text);

    // The texts of the window's values, from the service's figures.
    static QString BitRateText(int bitsPerSecond);
    // Hundredths of a percent; "--" when negative (no figure).
    static QString PacketLossText(int lossPer10000);
    static QString EncodeTypeText(unsigned int code);

Q_SIGNALS:
    void wdtClosed();

public Q_SLOTS:
    void on_btnResetPLR_clicked();
    void on_btnCloseDlg_clicked();
    void OnUpdateTimeout();
    void closeWdtSlot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The window-number title and "--" everywhere, then the next refresh.
    void FitCaptions();
    void ShowIdle(const QString& title);
    void SetValues(const QString& frameRate, const QString& resolution, const QString& bitRate, const QString& encoding,
                   const QString& loss);

    std::unique_ptr<Ui::VideoCameraInfo> m_ui;
    void* m_hWnd = nullptr;
    unsigned long long m_ullCameraId = 0;
    int m_nPaneIndex = 0;
    int m_nPlayState = 0;
    QTimer* m_pTimer = nullptr;
};
