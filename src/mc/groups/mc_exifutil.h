#pragma once

#include "common/common_export.h"

#include <deque>
#include <string>
#include <vector>

// Exif data of JPEG files: reads the first image directory (IFD0) of the Exif APP1 segment, lets a
// caller read, add or replace an entry, and writes a new IFD0 behind the segment's data, which stays
// where it was. Free functions on a handle; every file is outside data and bounds-checked before use.

enum EXIF_BYTEORDER_E {
    EXIF_BYTEORDER_MM = 0,  // most significant byte first
    EXIF_BYTEORDER_II = 1,  // least significant byte first
};

// TIFF field types.
enum EXIF_FORMAT_E {
    EXIF_FORMAT_BYTE = 1,
    EXIF_FORMAT_ASCII = 2,
    EXIF_FORMAT_SHORT = 3,
    EXIF_FORMAT_LONG = 4,
    EXIF_FORMAT_RATIONAL = 5,
    EXIF_FORMAT_SBYTE = 6,
    EXIF_FORMAT_UNDEFINED = 7,
    EXIF_FORMAT_SSHORT = 8,
    EXIF_FORMAT_SLONG = 9,
    EXIF_FORMAT_SRATIONAL = 10,
    EXIF_FORMAT_FLOAT = 11,
    EXIF_FORMAT_DOUBLE = 12,
};

// One directory entry. value points at size bytes owned by the handle; it stays valid for the
// life of the handle, also after later writes.
struct tagExifEntry {
    int tag;                     // 0..65535
    EXIF_FORMAT_E format;        // 1..12
    unsigned int components;     // number of values
    unsigned int size;           // bytes of the value; computed from format and components
    const unsigned char* value;  // the value's bytes in the Exif byte order
};

struct EXIF_UTIL_S {
    EXIF_BYTEORDER_E byteOrder = EXIF_BYTEORDER_MM;
    // The APP1 segment's bytes after its length field (length - 2 bytes); empty without APP1.
    std::vector<unsigned char> app1Data;
    // The APP1 length field; 0 when the file has none.
    unsigned int app1Length = 0;
    // Position of the APP1 segment's marker, or where a new one goes in.
    int app1Offset = 0;
    // TIFF bytes of the segment as the file had them when read (0 without APP1), less an IFD0 a
    // write laid out at their end. Writes keep them in place, since IFD1, the Exif, GPS and
    // interoperability directories and maker notes point into them, and put the new IFD0 behind them.
    unsigned int tiffKept = 0;
    // Where IFD0 links to (IFD1, the thumbnail's directory), from the TIFF header; 0 for none.
    unsigned int nextIfd = 0;
    std::vector<tagExifEntry> entries;
    std::string filePath;
    // Memory behind values handed out earlier: the APP1 data of earlier writes and copies of
    // values set by callers. Kept until the handle goes, so no handed-out pointer dangles.
    std::deque<std::vector<unsigned char>> retained;
};

// A parsed handle, or null when the file is missing or not a sound JPEG file.
VYM_SVC_EXPORT EXIF_UTIL_S* ExifCreateExifUtil(const char* file);
// Null is ignored.
VYM_SVC_EXPORT void ExifDestroyExifUtil(EXIF_UTIL_S* handle);
// The caller fills in the tag; 0 found (the rest filled in), -1 not found or invalid argument.
VYM_SVC_EXPORT int ExifGetExifEntry(EXIF_UTIL_S* handle, tagExifEntry* entry);
// Adds or replaces the entry (its size is computed, its value copied) and writes the file's APP1
// segment with a new IFD0 behind the data read; 0, or -1 with the file and the handle unchanged.
VYM_SVC_EXPORT int ExifSetExifEntry(EXIF_UTIL_S* handle, const tagExifEntry* entry);
// Text in the locale's 8-bit encoding to a wide string; 0, 5 (count too small, the needed count
// stored) or -1.
VYM_SVC_EXPORT int ExifMultiCharToWideChar(const char* text, wchar_t* out, unsigned int* count);
// On a big-endian host, puts each of the first count elements into UTF-16LE byte order.
VYM_SVC_EXPORT void ExifTransUTF16LE(wchar_t* text, unsigned int count);
