#pragma once

#include "gui/common/dialog_ex.h"

#include <QString>

#include <memory>

class CCruiseBean;

namespace Ui {
class LivePatrolRouteDlg;
}

// "Patrol Route Info": names a route the camera already holds. OK writes the name; Cancel puts the
// route back as it was, or deletes it when it had no name yet (a route just made).
class LivePatrolRouteDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit LivePatrolRouteDlg(QWidget* parent = nullptr);
    ~LivePatrolRouteDlg() override;

    int SetRouteInfo(int devId, int routeNumber, const QString& name, const CCruiseBean& route);

Q_SIGNALS:
    void sendPatrolRoute(QString routeText);

public Q_SLOTS:
    void on_okBtn_clicked();
    void on_canBtn_clicked();

private:
    void PostError(const QString& text) const;

    Ui::LivePatrolRouteDlg* m_ui;
    int m_nDevId = -1;
    int m_nRouteNumber = -1;
    std::unique_ptr<CCruiseBean> m_pSavedRoute;
    QString m_strSavedName;
};
