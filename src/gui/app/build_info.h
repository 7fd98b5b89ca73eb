#pragma once

// What the about dialog's build line shows. The build generates the one source file that defines
// these, rewriting it only when the version or the commit changes, so an unchanged tree relinks nothing.
class BuildInfo
{
public:
    // The program's version, three numbers: "1.0.0".
    static const char* Version();
    // Four numbers (the version and the commit count) and the commit as build tag: "1.0.0.42_1a2b3c4d".
    static const char* Label();
    // The commit time in the compiler's date and time formats: "Dec  4 2026", "09:14:06" (UTC);
    // SOURCE_DATE_EPOCH when set, else the commit's, else the compiler's text for an unknown time.
    static const char* Date();
    static const char* Time();
};
