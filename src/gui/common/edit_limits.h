#pragma once

#include <QString>

// Limits of the edit fields, apart from the widgets: the numeric clamp and the character cap.
class EditLimits
{
public:
    static constexpr int kOk = 0;
    static constexpr int kErrBadRange = -1;  // a maximum below the minimum, or a negative length

    // The text as a number inside [minimum, maximum]: empty text or text with anything but digits
    // reads as 0; a number of digits too long for 64 bits is above every maximum.
    static unsigned long long ClampNumber(const QString& text, unsigned long long maximum, unsigned long long minimum);
    // Decimal digits of value (1 for 0).
    static int DigitCount(unsigned long long value);

    // Cuts text to at most maximum characters. The surplus is taken from just before the cursor (what
    // was typed or pasted); when the cursor stands before the surplus, the first maximum characters are
    // kept. Returns false when nothing needed cutting.
    static bool CapText(const QString& text, int cursor, int maximum, QString* capped, int* cappedCursor);
};
