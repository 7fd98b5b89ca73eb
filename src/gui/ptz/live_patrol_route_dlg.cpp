/*
 * Dialog that renames a patrol route already on the camera. SetRouteInfo stores the device, the
 * route number, the route's current name and a copy of the route. OK reads the route again, sets
 * the typed name, writes it back and emits "number[name]". Cancel deletes the route when the
 * stored name was empty and otherwise writes the saved copy back.
 */
#include "gui/ptz/live_patrol_route_dlg.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/ptz/ptz_input.h"
#include "records/api_data_user.h"
#include "ui_live_patrol_route_dlg.h"

namespace {
constexpr int kNameMin = 1;
constexpr int kNameMax = 20;
constexpr int kNumberMin = 1;
constexpr int kNumberMax = 16;
}  // namespace

LivePatrolRouteDlg::LivePatrolRouteDlg(QWidget* parent)
    : DialogEx(parent), m_ui(new Ui::LivePatrolRouteDlg), m_pSavedRoute(std::make_unique<CCruiseBean>())
{
    setObjectName(QStringLiteral("PopDialog"));
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->routeNameEdit->SetType(VyEdit::TypeName, kNameMax, kNameMin);
    PtzInput::LimitName(m_ui->routeNameEdit, kNameMax);
    m_ui->routeNumEdit->SetNumberRange(kNumberMax, kNumberMin);
    // The number only shows which route is being named.
    m_ui->routeNumEdit->setReadOnly(true);
    m_ui->okBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->canBtn->setObjectName(QStringLiteral("btnPublic"));
}

LivePatrolRouteDlg::~LivePatrolRouteDlg()
{
    delete m_ui;
}

int LivePatrolRouteDlg::SetRouteInfo(int devId, int routeNumber, const QString& name, const CCruiseBean& route)
{
    m_nDevId = devId;
    m_nRouteNumber = routeNumber;
    // The name and the copy are what Cancel restores; an empty name marks a route made for this
    // dialog.
    m_strSavedName = name;
    *m_pSavedRoute = route;
    m_ui->routeNameEdit->setText(name);
    m_ui->routeNumEdit->setText(QString::number(routeNumber));
    return 0;
}

void LivePatrolRouteDlg::PostError(const QString& text) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, text, std::string(), -1));
}

void LivePatrolRouteDlg::on_okBtn_clicked()
{
    // The name as the camera stores it, so the text handed back matches the panel's route list.
    const QString name = PtzInput::StoredName(m_ui->routeNameEdit->text());
    // An empty name stops here, before anything is read.
    if (name.isEmpty()) {
        PostError(tr("Please input the patrol route name."));
        return;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    CCruiseBean route;
    route.m_nCruiseId = m_nRouteNumber;
    // The route is read again so that its steps, as the camera holds them, are kept; only the name
    // is replaced.
    if (const int result = service->PtzGetCruise(m_nDevId, route)) {
        PostError(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    route.m_strName = name.toStdString();
    if (const int result = service->PtzSetCruise(m_nDevId, route)) {
        PostError(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    // Uses the number field's text and the stored form of the name.
    Q_EMIT sendPatrolRoute(QStringLiteral("%1[%2]").arg(m_ui->routeNumEdit->text(), name));
    accept();
}

void LivePatrolRouteDlg::on_canBtn_clicked()
{
    CServiceManager* service = CServiceManager::GetInstance();
    // PtzDelCruise's result is not checked, and the dialog closes either way.
    if (m_strSavedName.isEmpty()) {
        // A route made for this dialog goes again; a refusal changes nothing for the operator.
        service->PtzDelCruise(m_nDevId, m_nRouteNumber);
        close();
        return;
    }
    CCruiseBean saved = *m_pSavedRoute;
    // A failed restore posts its text and leaves the dialog open.
    if (const int result = service->PtzSetCruise(m_nDevId, saved)) {
        PostError(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    close();
}
