#pragma once

class QString;
class VyEdit;

// The input bounds the PTZ dialogs' fields hold while the operator types: VyEdit sets the type and
// clamps numbers when editing ends, these keep over-long or excluded input out in the first place.
class PtzInput
{
public:
    // Up to maximum characters and the camera's kPtzNameBytes UTF-8 bytes, none of / \ : * ? ' " < > | % &.
    static int LimitName(VyEdit* edit, int maximum);
    // Digits only, as many as the edit's maximum value has.
    static int LimitDigits(VyEdit* edit);
    // The name as the camera stores it (PtzStoredName).
    static QString StoredName(const QString& name);
};
