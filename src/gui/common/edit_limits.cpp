/*
 * Pure helpers for the edit fields: reading digits as a clamped number, counting decimal digits,
 * and cutting over-long text around the cursor.
 */
#include "gui/common/edit_limits.h"

#include <algorithm>

unsigned long long EditLimits::ClampNumber(const QString& text, unsigned long long maximum, unsigned long long minimum)
{
    unsigned long long value = 0;
    // Signs, spaces and letters all fail this test, so "-5" or " 7" read as 0 and then clamp up to
    // minimum.
    const bool digitsOnly =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    if (digitsOnly) {
        bool ok = false;
        value = text.toULongLong(&ok, 10);
        if (!ok) {
            value = maximum;  // only overflow fails on plain digits
        }
    }
    if (value < minimum) {
        return minimum;
    }
    return value > maximum ? maximum : value;
}

int EditLimits::DigitCount(unsigned long long value)
{
    int digits = 1;
    // E.g. 120: 120 becomes 12, then 1, so three digits.
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

bool EditLimits::CapText(const QString& text, int cursor, int maximum, QString* capped, int* cappedCursor)
{
    const int n = text.length();
    const int limit = std::max(maximum, 0);
    if (n <= limit) {
        return false;
    }
    const int p = std::clamp(cursor, 0, n);
    const int surplus = n - limit;
    // Example: text "abcdef", limit 4, cursor 5 gives surplus 2 and "abc" + "f" = "abcf" with
    // cursor 3; with cursor 1 it gives "abcd" with cursor 1.
    if (p < surplus) {
        *capped = text.left(limit);
        *cappedCursor = std::min(p, limit);
    } else {
        *capped = text.left(p - surplus) + text.mid(p);
        *cappedCursor = p - surplus;
    }
    return true;
}
