#pragma once

class QString;
class VyEdit;

// The input bounds the PTZ dialogs' name fields hold while the operator types: VyEdit sets the type
// (and keeps numbers to digits and their range), these keep over-long or excluded names out.
class PtzInput
{
public:
    // Up to maximum characters and the camera's kPtzNameBytes UTF-8 bytes, none of / \ : * ? ' " < > | % &.
    static int LimitName(VyEdit* edit, int maximum);
    // The name as the camera stores it (PtzStoredName).
    static QString StoredName(const QString& name);
};
