#pragma once

#include <QString>

// What the storage device and media server editors check before they save, apart from the widgets:
// the first empty field that stops a save and the port as it is saved (clamped into the field's
// range, so a text the field has not clamped yet is never sent as typed).
class StorageEditRules
{
public:
    enum Check { kOk = 0, kNoName, kNoAddress, kNoUser };

    static constexpr int kStoragePortMin = 1025;
    static constexpr int kMediaPortMin = 1;
    static constexpr int kPortMax = 65535;
    static constexpr int kStorageDefaultPort = 28000;
    static constexpr int kMediaDefaultPort = 29000;

    // Name, then address, then (when a user is asked for) the user: the first that is empty.
    static Check FirstEmpty(const QString& name, const QString& address, const QString* user);
    // The port text as a number inside minimum to 65535 (no number reads as 0, so the minimum).
    static int ClampPort(const QString& text, int minimum);
};
