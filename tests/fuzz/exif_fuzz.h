#pragma once

#include <cstddef>

// One run of the EXIF utility over outside bytes: writes them to a temporary file, creates a handle,
// reads every entry and every byte of its value, sets one entry and reads the file back. 1 when a
// handle was made, 0 when the bytes were refused, -1 when the temporary file could not be written,
// -2 when a write succeeded but the file did not read back with the entry written.
int ExifFuzzOneInput(const unsigned char* data, std::size_t size);
