#pragma once

#include <QString>
#include <QWidget>

class VideoPlayDlg;

namespace Ui {
class WidgetForm;
}

// The pop-out player window: a floating title bar over a VideoPlayDlg, with maximise and restore.
// Its opener owns it and destroys it when it reports wdtClosedSelf; that report comes after the
// close has finished, so the opener may delete the window inside its slot.
class WidgetForm : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetForm(QWidget* parent = nullptr);
    ~WidgetForm() override;

    VideoPlayDlg* GetPlayDlg() const;
    void SetTitle(const QString& title);
    QString GetTitle() const;
    bool IsMaximizedByTitle() const { return m_bMax; }

    // Free for the owner: the camera shown here; all bits set until the owner writes it.
    unsigned long long m_ullCameraId;

Q_SIGNALS:
    void wdtClosedSelf(WidgetForm* form);
    void closePlayView();

public Q_SLOTS:
    void maxWdtSlot();
    void closeWdtSlot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::WidgetForm* m_ui;
    bool m_bMax = false;
};
