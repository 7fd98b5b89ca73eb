#pragma once

class VyEdit;

// The input bounds the PTZ dialogs' fields hold while the operator types: VyEdit sets the type and
// clamps numbers when editing ends, these keep over-long or excluded input out in the first place.
class PtzInput
{
public:
    // Up to maximum characters, none of / \ : * ? ' " < > | % &.
    static int LimitName(VyEdit* edit, int maximum);
    // Digits only, as many as the edit's maximum value has.
    static int LimitDigits(VyEdit* edit);
};
