#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class CPlanBean;

namespace Ui {
class LivePatrolPlan;
}

// The patrol plan page of a PTZ camera: the week-plan editor in patrol mode, loaded from and saved
// to the device with the plan's enable switch.
class LivePatrolPlan : public QWidget
{
    Q_OBJECT

public:
    explicit LivePatrolPlan(QWidget* parent = nullptr);
    ~LivePatrolPlan() override;

    int SetDevice(int devId, const QStringList& routes);
    // The editor stays read-only unless plan and status were read; the failing result is returned.
    int LoadPlan();

    class RecPlanEdit* GetEditor() const;

Q_SIGNALS:
    void closeDlg();

public Q_SLOTS:
    void OnClickOk(bool& result);

private:
    void PostError(int code) const;

    Ui::LivePatrolPlan* m_ui;
    int m_nDevId = -1;
    std::unique_ptr<CPlanBean> m_pPlan;
};
