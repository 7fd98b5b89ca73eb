/*
 * Checks an add against the cap on encoding devices and returns kOk, kLimitReached or kTooMany. It
 * also gives the places left and the translated text of a refusal.
 */
#include "gui/devices/dev_add_limits.h"

#include <QCoreApplication>

int DevAddLimits::CheckSingle(int existing)
{
    return existing >= kMaxEncodeDevices ? kLimitReached : kOk;
}

int DevAddLimits::CheckSegment(int existing, std::uint64_t count)
{
    // Example: existing 250 and count 10 gives 10 > 6, so kTooMany. Above the limit the count is
    // not compared, and CheckSingle gives kLimitReached. A count of 0 at exactly 256 also gives
    // kLimitReached.
    if (existing <= kMaxEncodeDevices && count > static_cast<std::uint64_t>(kMaxEncodeDevices - existing))
        return kTooMany;
    return CheckSingle(existing);
}

int DevAddLimits::CheckFound(int existing, std::uint64_t count)
{
    if (existing >= kMaxEncodeDevices)
        return kLimitReached;
    // The subtraction comes only after the limit test, so it is never negative. Example: existing
    // 200 and count 60 gives 60 > 56, so kTooMany.
    return count > static_cast<std::uint64_t>(kMaxEncodeDevices - existing) ? kTooMany : kOk;
}

int DevAddLimits::Free(int existing)
{
    // Clamped, so a service listing more than the limit yields 0, not a negative number.
    return existing >= kMaxEncodeDevices ? 0 : kMaxEncodeDevices - existing;
}

QString DevAddLimits::Text(int result, int existing, const char* context)
{
    switch (result) {
        case kLimitReached:
            return QCoreApplication::translate(context, "The number of encoding devices reached the upper limit.");
        case kTooMany:
            return QCoreApplication::translate(
                       context,
                       "Up to %1 devices are allowed and %2 more can be added. Please set the IP segment again.")
                .arg(kMaxEncodeDevices)
                .arg(Free(existing));
        // kOk and any unknown code give an empty string.
        default:
            return QString();
    }
}
