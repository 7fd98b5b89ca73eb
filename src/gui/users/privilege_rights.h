#pragma once

#include <QList>
#include <QString>

#include <list>
#include <map>

class CUserPermissionParam;

// The rights of the user editor's permission table as values: which rights a level is offered, which
// tree a right's row shows, and how the table's edits change a user's rights map. A right is held when
// its code is a key of the map. At a privileged level (0 or 1) a right's id list names the excluded
// cameras or devices, at level 2 the granted ones; global rights keep an empty list.
class PrivilegeRights
{
public:
    using Rights = std::map<int, CUserPermissionParam>;
    using Ids = QList<unsigned long long>;

    enum Scope {
        kPerCamera = 0,
        kPerDevice,
        kGlobal,
    };

    static Scope ScopeOf(int code);
    // Rights an Operator is never offered.
    static bool PrivilegedOnly(int code);
    // The right's translated name (context "UserInfo"); manager fills "Exit %1". Empty for an unknown code.
    static QString PermissionText(int code, const QString& manager);

    // The rows of the table at a level, in the order of the service's table of offered rights.
    static QList<int> RowCodes(bool privileged);
    // A new level's rights: at a privileged level every offered right with an empty list (held
    // everywhere), at level 2 none.
    static void ResetRights(bool privileged, Rights& rights);
    // The row's check box: a held right goes with its list, a missing one comes with an empty list.
    // True when the right is held afterwards.
    static bool ToggleRight(int code, Rights& rights);
    // The ids the right's tree shows checked: none for a right not held; all but the excluded ones at
    // a privileged level; the granted ones at level 2.
    static Ids IdsToCheck(int code, const Rights& rights, bool privileged, const std::list<unsigned long long>& all);
    // The tree's checks become the right's list (at a privileged level the unchecked ids of the tree);
    // a right not held becomes held. True when it was not held before.
    static bool ApplyTreeChecks(int code, Rights& rights, bool privileged, const Ids& checked,
                                const std::list<unsigned long long>& all);
    // The header's check-all: every row's right held (rights already held keep their lists), or none.
    static void ApplyCheckAll(bool allChecked, const QList<int>& rowCodes, Rights& rights);
    // The row codes whose rights are held, in row order.
    static QList<int> HeldCodes(const QList<int>& rowCodes, const Rights& rights);
};
