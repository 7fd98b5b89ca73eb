#pragma once

#include <QString>

#include <array>

// The address rules of the IP edit, apart from the widget: splitting and joining the four parts, their
// numeric value and the host and mask tests.
class IpAddressLogic
{
public:
    using Parts = std::array<QString, 4>;

    static constexpr int kOk = 0;
    static constexpr int kErrNotAddress = -1;  // not four dotted numbers from 0 to 255
    static constexpr int kErrBadIndex = -2;    // a part index outside 0 to 3
    static constexpr int kErrBadPart = -3;     // a part text that is not a number from 0 to 255

    // Whether text may stand in one part: empty, or one to three digits worth at most 255.
    static bool IsPartText(const QString& text);
    // A part read as a decimal number, whatever its leading zeros ("010" is 10); empty and anything a
    // part cannot hold read as 0.
    static unsigned int PartValue(const QString& part);

    // The four parts of four dot-separated numbers from 0 to 255 of one to three digits each, as
    // written (leading zeros kept). Anything else gives kErrNotAddress and four empty parts.
    static int SplitAddress(const QString& address, Parts* parts);
    // The parts as they stand, joined by dots: an empty part stays empty.
    static QString JoinParts(const Parts& parts);
    // The dotted decimal address the parts stand for: each part by its value, an empty one as 0.
    static QString AddressText(const Parts& parts);
    // The address as a host-order number, part A in the top byte.
    static quint32 AddressValue(const Parts& parts);

    // Part A neither 0 nor 127 and below 224, part D neither 0 nor 255; B and C are not tested.
    static bool IsValidHostIp(const Parts& parts);
    // One bits from the top followed only by zero bits; all zeros passes.
    static bool IsValidMask(const Parts& parts);
};
