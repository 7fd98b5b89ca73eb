/*
 * Combo box that fills its list again from the service each time it opens. It keeps the users
 * ranked below the current one and the current user.
 */
#include "gui/alarm/user_combo_box.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_user.h"

#include <list>
#include <string>

UserComboBox::UserComboBox(QWidget* parent) : QComboBox(parent) {}

UserComboBox::~UserComboBox() = default;

bool UserComboBox::Refill()
{
    clear();
    CServiceManager* service = CServiceManager::GetInstance();
    std::list<CUserBean> users;
    // On failure the box is already cleared; the error text is posted as a message and the popup
    // stays closed.
    if (const int result = service->UserQueryElement(users); result != 0) {
        PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
        return false;
    }
    int level = 0;
    service->SessionGetCurrentUsertype(&level);
    std::string self;
    service->SessionGetCurrentUsername(self);
    QStringList names;
    for (const CUserBean& user : users) {
        // A greater level passes the filter: with the current level 1, a level 2 user is listed
        // and a level 0 user is not.
        if (user.m_nLevel > level || user.m_strName == self) {
            names.append(QString::fromStdString(user.m_strName));
        }
    }
    addItems(names);
    return true;
}

void UserComboBox::showPopup()
{
    if (Refill()) {
        QComboBox::showPopup();
    }
}
