/*
 * Wraps one C stdio stream and answers with small status codes: 2 when no stream is open, 0 for a
 * bad argument or a failure, otherwise a byte count or 1. The line reader builds a whole line out
 * of 128-byte fgets chunks. The destructor closes whatever is still open.
 */
#include "common/common_file.h"

#include "common/api_log.h"

#include <cstring>

CStdFile::CStdFile() = default;

CStdFile::CStdFile(const char* path, const char* mode)
{
    Open(path, mode);
}

CStdFile::~CStdFile()
{
    Close();
}

int CStdFile::Open(const char* path, const char* mode)
{
    // Reopening never leaves the earlier stream open, and a failed open leaves the wrapper with no
    // stream at all.
    Close();
    if (path == nullptr || mode == nullptr) {
        return 0;
    }
    m_pFile = std::fopen(path, mode);
    return m_pFile != nullptr ? 1 : 0;
}

void CStdFile::Close()
{
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

void CStdFile::Flush()
{
    if (m_pFile != nullptr) {
        std::fflush(m_pFile);
    }
}

int CStdFile::Read(void* buffer, int length)
{
    if (m_pFile == nullptr) {
        return 2;
    }
    if (buffer == nullptr || length <= 0) {
        return 0;
    }
    // This is the number of bytes actually read. It can be fewer than length at the end of the
    // file or on an error.
    return static_cast<int>(std::fread(buffer, 1, static_cast<std::size_t>(length), m_pFile));
}

int CStdFile::Write(const void* data, int length)
{
    if (m_pFile == nullptr) {
        return 2;
    }
    if (data == nullptr || length <= 0) {
        return 0;
    }
    return static_cast<int>(std::fwrite(data, 1, static_cast<std::size_t>(length), m_pFile));
}

char* CStdFile::ReadString(char* buffer, int size)
{
    if (m_pFile == nullptr || buffer == nullptr || size <= 0) {
        return nullptr;
    }
    return std::fgets(buffer, size, m_pFile);
}

int CStdFile::ReadString(std::string& line)
{
    line.clear();
    if (m_pFile == nullptr) {
        return 0;
    }
    bool readAny = false;
    for (;;) {
        char chunk[128] = {};
        const char* got = ReadString(chunk, sizeof(chunk));
        // A null from fgets before the end of the file is an error. A null at the end means there
        // is nothing more to read.
        if (got == nullptr && !std::feof(m_pFile)) {
            VYM_ERROR("ReadString failed");
            return 0;
        }
        // A chunk that begins with a NUL byte still counts as read.
        const std::size_t length = got != nullptr ? std::strlen(chunk) : 0;
        readAny = readAny || got != nullptr;
        line.append(chunk, length);
        // A full chunk holds 127 characters and no newline, so length + 1 == 128 and reading goes
        // on. Take "ab\n": length is 3, the last character is '\n', and the loop stops. A shorter
        // chunk also stops it.
        if (got == nullptr || (length > 0 && chunk[length - 1] == '\n') || length + 1 < sizeof(chunk)) {
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
            }
            // Reaching the end with nothing read answers 0, so an empty trailing read is not
            // counted as a line.
            return readAny ? 1 : 0;
        }
    }
}

int CStdFile::WriteString(const char* text)
{
    if (m_pFile == nullptr) {
        return 2;
    }
    if (text == nullptr) {
        return 0;
    }
    return std::fputs(text, m_pFile) >= 0 ? 1 : 0;
}

int CStdFile::Seek(int offset, unsigned int origin)
{
    if (m_pFile == nullptr) {
        return 2;
    }
    // Origin 0, 1 and 2 map to SEEK_SET, SEEK_CUR and SEEK_END. Anything above 2 is refused with
    // 0.
    static const int origins[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin > 2) {
        return 0;
    }
    return std::fseek(m_pFile, offset, origins[origin]) == 0 ? 1 : 0;
}
