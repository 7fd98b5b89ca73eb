#pragma once

#include <QString>

// What the discovery probes, per device mode, in "config.ini": group "DevSearch" (mode 0) or
// "DevDcSearch" (mode 80) with "EnableAuto" (the whole network), "EnableSection" (an address range),
// "StartAddress" and "EndAddress". The file goes through GuiSettings (owner-only).
class DevSearchSettings
{
public:
    static constexpr int kOk = 0;
    // GuiSettings' codes (kErrOpen, kErrWrite) pass through; these are our own.
    static constexpr int kErrMode = 30;           // not a device mode of the discovery
    static constexpr int kErrStartAfterEnd = 31;  // the range's start lies above its end

    static const char* const kDefaultStart;  // "192.168.0.1"
    static const char* const kDefaultEnd;    // "192.168.0.255"

    // The defaults: the whole network, the range 192.168.0.1 to 192.168.0.255.
    bool enableAuto = true;
    bool enableSection = false;
    QString startAddress = QString::fromLatin1(kDefaultStart);
    QString endAddress = QString::fromLatin1(kDefaultEnd);

    // "DevSearch", "DevDcSearch"; empty for another mode.
    static QString GroupName(int mode);

    // Reads the four keys with the defaults and writes them back, so that every key exists (a group
    // holding all four is left as it is).
    static int WriteDefaults(int mode);
    // Without defaults: a missing flag reads false, a missing address empty.
    static int Load(int mode, DevSearchSettings& settings);
    static int Save(int mode, const DevSearchSettings& settings);

    // Both ends as host-order numbers: kErrStartAfterEnd when the start lies above the end; equal ends
    // pass.
    static int CheckRange(unsigned int start, unsigned int end);
};
