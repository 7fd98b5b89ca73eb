#pragma once

#include <cstddef>

// One run of the EXIF parser over outside bytes: writes them to a temporary file, creates a handle,
// reads every entry and every byte of its value, and destroys the handle. 1 when a handle was made,
// 0 when the bytes were refused, -1 when the temporary file could not be written.
int ExifFuzzOneInput(const unsigned char* data, std::size_t size);
