/*
 * Classifies right codes by scope and by whether only privileged levels are offered them, gives
 * their translated names, and turns edits from the permission table and the trees into changes of
 * a user's rights map. The offered rows come from the service's capability table, and
 * PrivilegedOnly filters them for level 2. A right is held when its code is a key of the map, and
 * the meaning of its id list flips with the level, so IdsToCheck and ApplyTreeChecks must be
 * called with the same privileged flag for a list to round-trip. Nothing is kept between calls,
 * and each function that changes rights works only on the map it is given.
 */
#include "gui/users/privilege_rights.h"

#include "records/api_data_tables.h"
#include "records/api_data_user.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Every right name below is looked up under this one context, so a string moved to another context
// would lose its translation.
const char kContext[] = "UserInfo";

}  // namespace

// Any code not listed falls through to kPerCamera, so a new code in the service's table shows the
// camera tree unless it is added here. For example, 700 gives kPerDevice, 801 gives kGlobal and
// 100 gives kPerCamera.
PrivilegeRights::Scope PrivilegeRights::ScopeOf(int code)
{
    switch (code) {
        case 700:
        case 701:
            return kPerDevice;
        case 300:
        case 400:
        case 600:
        case 601:
        case 602:
        case 603:
        case 604:
        case 801:
        case 1000:
        case 1100:
        case 1101:
            return kGlobal;
        default:
            return kPerCamera;
    }
}

// The list is closed: any other code, unknown ones included, is offered to level 2. RowCodes uses
// this to drop codes such as 900, so level 2 gets no Recording Schedule row.
bool PrivilegeRights::PrivilegedOnly(int code)
{
    switch (code) {
        case 300:
        case 600:
        case 601:
        case 602:
        case 603:
        case 604:
        case 900:
        case 1000:
        case 1100:
            return true;
        default:
            return false;
    }
}

// Each name is a literal inside translate so the translation tools can extract it. An unknown code
// falls to the default and gets a null QString, not its number.
QString PrivilegeRights::PermissionText(int code, const QString& manager)
{
    switch (code) {
        case 100:
            return QCoreApplication::translate(kContext, "Live View");
        case 101:
            return QCoreApplication::translate(kContext, "PTZ Control");
        case 102:
            return QCoreApplication::translate(kContext, "Snapshot");
        case 103:
            return QCoreApplication::translate(kContext, "Local Recording");
        case 200:
            return QCoreApplication::translate(kContext, "Play Local Recordings");
        case 201:
            return QCoreApplication::translate(kContext, "Play Remote Recording");
        case 202:
            return QCoreApplication::translate(kContext, "Download Remote Recording");
        case 300:
            return QCoreApplication::translate(kContext, "Edit E-map");
        case 400:
            return QCoreApplication::translate(kContext, "Video Wall");
        case 500:
            return QCoreApplication::translate(kContext, "Two-way Audio");
        case 501:
            return QCoreApplication::translate(kContext, "Broadcast");
        case 600:
            return QCoreApplication::translate(kContext, "Group Management");
        case 601:
            return QCoreApplication::translate(kContext, "Encoding Device Management");
        case 602:
            return QCoreApplication::translate(kContext, "Decoding Device Management");
        case 603:
            return QCoreApplication::translate(kContext, "Storage Device Management");
        case 604:
            return QCoreApplication::translate(kContext, "Stream Media Server Management");
        case 700:
            return QCoreApplication::translate(kContext, "Device Configuration");
        case 701:
            return QCoreApplication::translate(kContext, "Device Time Synchronization");
        case 800:
            return QCoreApplication::translate(kContext, "Alarm Configuration");
        case 801:
            return QCoreApplication::translate(kContext, "Alarm Acknowledgement");
        case 900:
            return QCoreApplication::translate(kContext, "Recording Schedule");
        case 1000:
            return QCoreApplication::translate(kContext, "User Management");
        case 1100:
            return QCoreApplication::translate(kContext, "System Configuration");
        case 1101: {
            // Concatenated, so a "%" in the product name is never read as a placeholder.
            QString text = QCoreApplication::translate(kContext, "Exit %1");
            // If a translation leaves out the %1, the manager's name is simply not shown.
            return text.replace(QLatin1String("%1"), manager);
        }
        default:
            return QString();
    }
}

// Walks the service's capability table in its own order and keeps each code unless the level is
// not privileged and the code is privileged-only. At a privileged level every entry of the table
// becomes a row, including one with no name in PermissionText.
QList<int> PrivilegeRights::RowCodes(bool privileged)
{
    QList<int> codes;
    for (int i = 0; i < MURV_PERMISSION_CAPABILITY_COUNT; ++i) {
        const int code = MURV_PERMISSION_CAPABILITY_SET[i];
        if (privileged || !PrivilegedOnly(code)) {
            codes.append(code);
        }
    }
    return codes;
}

void PrivilegeRights::ResetRights(bool privileged, Rights& rights)
{
    // Clearing first means no right held before the level change survives it, and neither does any
    // id list.
    rights.clear();
    if (!privileged) {
        return;
    }
    // The whole capability table is walked, which gives the same codes as RowCodes(true), since
    // RowCodes keeps every entry at a privileged level.
    for (int i = 0; i < MURV_PERMISSION_CAPABILITY_COUNT; ++i) {
        const int code = MURV_PERMISSION_CAPABILITY_SET[i];
        rights[code] = CUserPermissionParam(code);
    }
}

// The map decides the result, not the caller's check box. A key that is present is erased together
// with its id list, so unchecking and then rechecking a right loses its exclusions or grants. For
// example, right 100 granted on cameras 5 and 7 at level 2 is erased by one toggle and comes back
// as a fresh entry on the next.
bool PrivilegeRights::ToggleRight(int code, Rights& rights)
{
    const auto found = rights.find(code);
    if (found != rights.end()) {
        rights.erase(found);
        return false;
    }
    rights[code] = CUserPermissionParam(code);
    return true;
}

// Worked case with all = {1,2,3} and a listed set of {2}: a privileged level gets {1,3}, and level
// 2 gets {2}. At level 2 an id in the list that is missing from all is still returned.
PrivilegeRights::Ids PrivilegeRights::IdsToCheck(int code, const Rights& rights, bool privileged,
                                                 const std::list<unsigned long long>& all)
{
    Ids ids;
    const auto found = rights.find(code);
    if (found == rights.end()) {
        return ids;
    }
    const std::list<unsigned long long>& listed = found->second.m_oResourceList;
    if (!privileged) {
        ids.reserve(static_cast<int>(listed.size()));
        for (unsigned long long id : listed) {
            ids.append(id);
        }
        return ids;
    }
    for (unsigned long long id : all) {
        if (std::find(listed.begin(), listed.end(), id) == listed.end()) {
            ids.append(id);
        }
    }
    return ids;
}

// Does the reverse of IdsToCheck. With all = {1,2,3} and checked = {1,3}, a privileged level
// stores the list {2} and level 2 stores {1,3}. The old list is replaced as a whole, never merged.
bool PrivilegeRights::ApplyTreeChecks(int code, Rights& rights, bool privileged, const Ids& checked,
                                      const std::list<unsigned long long>& all)
{
    std::list<unsigned long long> listed;
    if (privileged) {
        for (unsigned long long id : all) {
            if (!checked.contains(id)) {
                listed.push_back(id);
            }
        }
    } else {
        listed.assign(checked.begin(), checked.end());
    }
    // Looked up before the operator[] below, because operator[] inserts the key and would make
    // every right look already held.
    const bool added = rights.find(code) == rights.end();
    CUserPermissionParam& right = rights[code];
    // operator[] may have just default-constructed the entry, so its code is set here rather than
    // relied on.
    right.m_nRight = code;
    right.m_oResourceList = listed;
    return added;
}

// Unchecking clears the whole map, not just the codes in rowCodes, so rights with no row go too.
// Checking only adds missing codes, so a right that already has exclusions or grants keeps them.
void PrivilegeRights::ApplyCheckAll(bool allChecked, const QList<int>& rowCodes, Rights& rights)
{
    if (!allChecked) {
        rights.clear();
        return;
    }
    for (int code : rowCodes) {
        if (rights.find(code) == rights.end()) {
            rights[code] = CUserPermissionParam(code);
        }
    }
}

// The result follows the order of rowCodes, not the map's ascending key order. A held right with
// no row is left out.
QList<int> PrivilegeRights::HeldCodes(const QList<int>& rowCodes, const Rights& rights)
{
    QList<int> held;
    for (int code : rowCodes) {
        if (rights.find(code) != rights.end()) {
            held.append(code);
        }
    }
    return held;
}
