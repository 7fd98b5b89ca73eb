#pragma once

// Fixed-size types and small C records used in signatures on both sides of the library.

#include <cstdint>

typedef int VY_INT;
typedef unsigned int VY_UINT;
typedef unsigned long long VY_ULONGLONG;
typedef int VY_TIME_T;  // seconds since 1970-01-01 00:00:00 UTC
typedef int VY_BOOL;
typedef void* VY_POINTER;

// A rectangle in window client coordinates; right and bottom are exclusive.
struct tagVyRect {
    int left;
    int top;
    int right;
    int bottom;
};

// A calendar time as devices take it.
struct tagVyTime {
    std::uint16_t wYear;
    std::uint16_t wMonth;  // 1 to 12
    std::uint16_t wDayOfWeek;
    std::uint16_t wDay;  // 1 to 31
    std::uint16_t wHour;
    std::uint16_t wMinute;
    std::uint16_t wSecond;
    std::uint16_t wMilliseconds;
};
