#pragma once

#include <QDialog>

class QTextEdit;
class QTimer;

namespace Ui {
class MapAlarmDlg;
}

// The pending alarms of one hot spot, newest first, ten lines, refreshed every half second while the
// dialog's timer runs. Closing stops the refresh; hiding does not.
class MapAlarmDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRefreshMs = 500;
    static constexpr int kLines = 10;

    explicit MapAlarmDlg(QWidget* parent = nullptr);
    ~MapAlarmDlg() override;

    // Empties the box at once, shows this hot spot from the next refresh on, (re)starts the timer.
    void setHotspotId(int id);
    int GetHotspotId() const { return m_nHotspotId; }
    // Starts the refresh unless it runs.
    void restartTimer();

    QTextEdit* GetTextEdit() const;
    QTimer* GetTimer() const { return m_pTimer; }

public Q_SLOTS:
    // One refresh: the service's pending alarms of the hot spot as plain text lines.
    void setAlarmTxt();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::MapAlarmDlg* m_ui;
    QTimer* m_pTimer = nullptr;
    int m_nHotspotId = -1;
    // The box holds nothing yet: the next line goes into its first, empty paragraph.
    bool m_bEmpty = true;
};
