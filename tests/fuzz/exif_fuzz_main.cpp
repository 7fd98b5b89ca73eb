// libFuzzer driver for the EXIF utility; built with Clang only and not run by CTest.
#include "exif_fuzz.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The service log posts to the main thread's event loop.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (ExifFuzzOneInput(data, size) == -2) {
        std::abort();  // a write the parser cannot read back
    }
    return 0;
}
