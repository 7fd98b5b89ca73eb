/*
 * Stateless checks that the storage editors run before a save: which required field is the first
 * one left empty, and the port text clamped into range through EditLimits.
 */
#include "gui/storage/storage_edit_rules.h"

#include "gui/common/edit_limits.h"

StorageEditRules::Check StorageEditRules::FirstEmpty(const QString& name, const QString& address, const QString* user)
{
    if (name.isEmpty()) {
        return kNoName;
    }
    if (address.isEmpty()) {
        return kNoAddress;
    }
    // A null user skips the user check, which suits an editor that has no user field.
    if (user != nullptr && user->isEmpty()) {
        return kNoUser;
    }
    return kOk;
}

int StorageEditRules::ClampPort(const QString& text, int minimum)
{
    // The range is minimum to kPortMax; the minimum widens to unsigned long long for ClampNumber,
    // and the result narrows back to int.
    return static_cast<int>(EditLimits::ClampNumber(text, kPortMax, static_cast<unsigned long long>(minimum)));
}
