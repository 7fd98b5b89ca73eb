/*
 * Stateless helpers both cloud tabs call: posting pop-up messages, insisting on one checked
 * device, opening a device's web configuration after a permission query, confirming and rebooting,
 * showing the row menu and sizing columns. Each reads the service, message or error-text
 * singletons at the moment of the call.
 */
#include "gui/discovery/cloud_tab_common.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

#include <list>
#include <memory>

namespace {
constexpr int kRightDeviceConfig = 700;
constexpr int kNoRight = 2026;
constexpr int kWebConfig = 0;
}  // namespace

void CloudTabCommon::Post(int kind, const QString& text)
{
    // Every message here carries an empty string and -1 besides its kind and text.
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

bool CloudTabCommon::RequireOne(const QList<int>& checked)
{
    // No ids and several ids get the same hint.
    if (checked.size() != 1) {
        Post(kKindRefusal, QCoreApplication::translate("DevCloudMine", "Please select a device."));
        return false;
    }
    return true;
}

void CloudTabCommon::RemoteConfig(int deviceId)
{
    CServiceManager* service = CServiceManager::GetInstance();
    // A zero answer to the permission query refuses, with the error text of kNoRight.
    if (service->SessionQueryUserPermission(kRightDeviceConfig, static_cast<unsigned long long>(deviceId)) == 0) {
        Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(kNoRight));
        return;
    }
    // The service checks the device's address before it opens anything.
    service->DevGotoRemoteConfig(deviceId, kWebConfig);
}

void CloudTabCommon::Restart(const QList<int>& checked)
{
    if (!RequireOne(checked)) {
        return;
    }
    // Only answer 1 goes on to the reboot.
    if (MyMessagBox::ShowMessage(
            1, QCoreApplication::translate("DevCloudMine", "Do you want to restart the device now?")) != 1) {
        return;
    }
    // The service takes the ids as a std::list; after RequireOne it holds one id.
    const std::list<int> ids(checked.begin(), checked.end());
    const int result = CServiceManager::GetInstance()->DevRebootSystem(ids);
    // A non-zero result is posted as its error text; success posts nothing.
    if (result != 0) {
        Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
    }
}

void CloudTabCommon::ShowMenu(bool online, QAction* configure, QAction* restart)
{
    if (!online) {
        return;
    }
    // The unique_ptr deletes the menu once exec returns; the actions stay owned by the tab.
    const std::unique_ptr<QMenu> menu(new QMenu());
    menu->addAction(configure);
    menu->addAction(restart);
    menu->exec(QCursor::pos());
}

void CloudTabCommon::SetColumnWidths(QTableView* view, const QList<QPair<int, int>>& widths)
{
    QHeaderView* header = view->horizontalHeader();
    const int columns = view->model() != nullptr ? view->model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        int width = view->columnWidth(column);
        // Each matching pair overwrites the previous one, so a later pair for the same column
        // wins, and an unlisted column keeps its current width.
        for (const auto& listed : widths) {
            if (listed.first == column) {
                width = listed.second;
            }
        }
        // E.g. a listed width of 40 with a title needing 60 gives 60.
        view->setColumnWidth(column, qMax(width, header->sectionSizeHint(column)));
    }
}
