/*
 * Formats log lines and appends them to VYM00.log in one directory, moving that file to VYM01.log
 * once it has grown past LOG_ROTATE_SIZE. The constructors only store the directory and level;
 * Open must succeed before Log writes anything, and SetPath reopens in the new place. Nothing is
 * locked.
 */
#include "common/common_syslog.h"

#include "common/common_appdir.h"
#include "common/common_utf8.h"
#include "util/api_util.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>

const char* const LOG_LEVEL_STRING[6] = {"NOLOG", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
const char* const LOG_FILE_NAME[2] = {"VYM00", "VYM01"};

namespace {

// Directory names are cut to at most this many bytes, at a UTF-8 character boundary.
constexpr std::size_t kPathMax = 259;

std::string CutPath(const char* directory)
{
    const std::size_t length = std::strlen(directory);
    return std::string(directory, Utf8CutLength(directory, length, kPathMax));
}

std::string GenerationPath(const std::string& directory, int generation)
{
    // The file name is appended directly, so the directory must end with a separator; "logs/" and
    // generation 1 give "logs/VYM01.log".
    return directory + LOG_FILE_NAME[generation] + ".log";
}

}  // namespace

CSysLog::CSysLog() : m_strDirectory(CutPath((CAppDir::Path() + "/").toUtf8().constData())), m_eLevel(LOG_LEVEL_INFO) {}

CSysLog::CSysLog(const char* directory, tagLogLevel level)
    : m_strDirectory(CutPath(directory != nullptr ? directory : "")), m_eLevel(level)
{}

CSysLog::~CSysLog()
{
    Close();
}

void CSysLog::SetLevel(tagLogLevel level)
{
    m_eLevel = level;
}

void CSysLog::SetPath(const char* directory)
{
    if (directory == nullptr) {
        return;
    }
    const std::string cut = CutPath(directory);
    // An unchanged directory keeps the current file; a new one is opened even if the log had never
    // been opened before.
    if (cut == m_strDirectory) {
        return;
    }
    m_strDirectory = cut;
    Close();
    Open();
}

int CSysLog::Open()
{
    // Set before the open, so GetFilePath names the file even when opening fails.
    m_strFilePath = GenerationPath(m_strDirectory, 0);
    Close();
    m_oFile.setFileName(QString::fromStdString(m_strFilePath));
    const bool existed = m_oFile.exists();
    if (!m_oFile.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
        return 6;
    }
    // Only a file this call created gets owner-only permissions; an existing one keeps its own.
    if (!existed) {
        m_oFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return 0;
}

void CSysLog::Close()
{
    if (m_oFile.isOpen()) {
        m_oFile.close();
    }
}

void CSysLog::Rotate()
{
    Close();
    // The old VYM01.log is removed first because QFile::rename does not overwrite; the loop runs
    // once, for generation 0.
    QFile::remove(QString::fromStdString(GenerationPath(m_strDirectory, 1)));
    for (int generation = 0; generation >= 0; --generation) {
        QFile::rename(QString::fromStdString(GenerationPath(m_strDirectory, generation)),
                      QString::fromStdString(GenerationPath(m_strDirectory, generation + 1)));
    }
    Open();
}

int CSysLog::Log(unsigned long pid, unsigned long tid, tagLogLevel level, const char* file, unsigned int line,
                 const char* message)
{
    if (level < LOG_LEVEL_NOLOG || level > LOG_LEVEL_FATAL) {
        return 2;
    }
    // Lines below the set level are dropped but still count as success.
    if (level < m_eLevel) {
        return 0;
    }
    if (!m_oFile.isOpen()) {
        return 1;
    }

    std::string stamp;
    CCommonUtil::AppendTimeString("%04d-%02d-%02d %02d:%02d:%02d.%03d", stamp);

    char head[LOG_LINE_MAX + 1];
    const int headLength = std::snprintf(head, sizeof(head), "%s [%ld:%ld] [%s] [%s:%u] ", stamp.c_str(),
                                         static_cast<long>(pid), static_cast<long>(tid), LOG_LEVEL_STRING[level],
                                         CCommonUtil::GetFileName(file != nullptr ? file : ""), line);
    // snprintf reports the full length even when it truncates, so the head is clamped to 1021
    // bytes, leaving room for "\r\n". Example: a 60-byte head leaves 961 bytes for the message.
    std::string text(head, static_cast<std::size_t>(qBound(0, headLength, LOG_LINE_MAX - 2)));
    // A long message is cut at a character boundary; the line always keeps its terminator.
    const char* body = message != nullptr ? message : "";
    const std::size_t room = static_cast<std::size_t>(LOG_LINE_MAX - 2) - text.size();
    text.append(body, Utf8CutLength(body, std::strlen(body), room));
    text.append("\r\n");

    // The size is checked before the write, so the file can pass LOG_ROTATE_SIZE by one line
    // before it moves.
    if (m_oFile.size() > LOG_ROTATE_SIZE) {
        Rotate();
        if (!m_oFile.isOpen()) {
            return 1;
        }
    }
    if (m_oFile.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        return 6;
    }
    m_oFile.flush();
    return 0;
}
