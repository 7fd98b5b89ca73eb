#pragma once

#include "common/common_export.h"

#include <cstdio>
#include <string>

// Owns one C library stream; the stream is closed with the wrapper. Operations on a wrapper
// without an open file answer 2 (or null).
class VYM_SVC_EXPORT CStdFile
{
public:
    CStdFile();
    CStdFile(const char* path, const char* mode);
    virtual ~CStdFile();

    CStdFile(const CStdFile&) = delete;
    CStdFile& operator=(const CStdFile&) = delete;

    // 1 opened, 0 not; a stream still open is closed first.
    int Open(const char* path, const char* mode);
    void Close();
    void Flush();
    int Read(void* buffer, int length);
    int Write(const void* data, int length);
    // One line as fgets reads it; null at the end, on an error or without a file.
    char* ReadString(char* buffer, int size);
    // One whole line without its newline; 1 read, 0 at the end or on an error.
    int ReadString(std::string& line);
    int WriteString(const char* text);
    int Seek(int offset, unsigned int origin);

private:
    FILE* m_pFile = nullptr;
};
