/*
 * Packs the database and the settings file into one zip, and unpacks such a zip into staged
 * "<name>.cfg" files in the program folder. Export zips a checked database copy and the settings
 * inside a private folder beside the target, then renames the finished archive onto it. Import
 * takes one snapshot of the limits that SetLimits replaces and refuses the archive on any bad
 * name, link or declared size. It then unpacks to temporary files while counting real bytes and
 * checks the two known files. Only then does it rename all entries into place, undoing earlier
 * renames if one fails.
 */
#include "api/api_configarchive.h"

#include "common/api_log.h"
#include "mc/db/mc_manager.h"
#include "mc/users/mc_importcfg.h"
#include "util/api_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

const char* const kDatabaseFile = "zozo2.vi";
const char* const kSettingsFile = "Config.xml";
const char* const kStagedSuffix = ".cfg";
constexpr qint64 kChunkBytes = 64 * 1024;
// The upper 16 bits of a zip entry's external attributes hold Unix mode bits; this mask keeps
// their file type.
constexpr quint32 kFileTypeMask = 0170000;
constexpr quint32 kSymlinkType = 0120000;

std::mutex gLimitsMutex;
CConfigArchive::Limits gLimits{CConfigArchive::kMaxEntryBytes, CConfigArchive::kMaxTotalBytes,
                               CConfigArchive::kMaxEntries};

// Import copies the limits once under the lock, so a whole archive is judged by one set even if
// SetLimits runs meanwhile.
CConfigArchive::Limits CurrentLimits()
{
    std::lock_guard<std::mutex> lock(gLimitsMutex);
    return gLimits;
}

QString Q(const std::string& path)
{
    return QString::fromUtf8(path.c_str());
}

// The text must be strictly longer than the suffix, so ".cfg" alone does not count and a staged
// name always has a base before the suffix.
bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One entry written whole from a device.
bool WriteEntry(QuaZip& zip, const QString& name, QIODevice& source)
{
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION)) {
        VYM_WARN("zip file failed");
        return false;
    }
    QByteArray chunk;
    bool written = true;
    // An empty read ends the loop both at end of data and on a read error; a short write ends it
    // too.
    while (written && !(chunk = source.read(kChunkBytes)).isEmpty()) {
        written = entry.write(chunk) == chunk.size();
    }
    if (!source.atEnd()) {
        written = false;  // a read error ends the loop early
    }
    entry.close();
    if (!written || entry.getZipError() != ZIP_OK) {
        VYM_WARN("zip file failed");
        return false;
    }
    return true;
}

// A name an import may stage: "<plain name>.cfg" that stays in the program folder.
bool IsStageableName(const std::string& folder, const std::string& name)
{
    if (!EndsWith(name, kStagedSuffix) || name.find("..") != std::string::npos) {
        return false;
    }
    for (const unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') {
            return false;
        }
    }
    // A name that SanitizeFileName would change, or that JoinSafePath cannot join under the
    // folder, is refused; "Config.xml.cfg" passes.
    return CCommonUtil::SanitizeFileName(name) == name && !CCommonUtil::JoinSafePath(folder, name).empty();
}

// The unique_ptr lets a vector hold the QTemporaryFile, which cannot be copied; it stays null
// until unpacking.
struct CEntry {
    std::string name;
    std::unique_ptr<QTemporaryFile> file;
};

}  // namespace

CConfigArchive::Limits CConfigArchive::SetLimits(const Limits& limits)
{
    std::lock_guard<std::mutex> lock(gLimitsMutex);
    const Limits previous = gLimits;
    gLimits = limits;
    return previous;
}

int CConfigArchive::Export(const std::string& zipPath, const CopySeen& onCopy)
{
    const QFileInfo target(Q(zipPath));
    if (zipPath.empty() || target.isDir() || !target.absoluteDir().exists()) {
        VYM_WARN("Could not create zip file");
        return 1;
    }
    const std::string folder = CCommonUtil::GetModulePath();
    QFile settings(Q(folder + kSettingsFile));
    if (!QFileInfo(settings).isFile() || !settings.open(QIODevice::ReadOnly)) {
        VYM_WARN("zip file does not exist: %s", kSettingsFile);
        return 1;
    }

    // Everything the export makes lives in a folder of its own beside the target that only we can
    // enter (created exclusively, 0700) and that goes with everything in it: the database copy,
    // which SQLite opens by name with its journal beside it, and the archive. Being beside the
    // target, the archive's rename out over it stays on one file system.
    QTemporaryDir work(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!work.isValid()) {
        VYM_WARN("Could not create zip file");
        return 1;
    }

    // The database is read through a checked copy: the live file changes while we read.
    const QString copyPath = work.filePath(QString::fromLatin1(kDatabaseFile));
    QFile database(copyPath);
    if (CDbDriverManager::CopyDatabaseTo(copyPath.toStdString()) != 0 || !database.open(QIODevice::ReadOnly)) {
        VYM_WARN("zip file does not exist: %s", kDatabaseFile);
        return 1;
    }

    // Created owner-only, a mode the archive keeps over the target.
    QTemporaryFile archive(work.filePath(QStringLiteral("archive.XXXXXX")));
    if (!archive.open()) {
        VYM_WARN("Could not create zip file");
        return 1;
    }
    // Only the unique owner-only file is wanted here; QuaZip reopens it by name in create mode.
    archive.close();

    QuaZip zip(archive.fileName());
    if (!zip.open(QuaZip::mdCreate)) {
        VYM_WARN("Could not create zip file");
        return 1;
    }
    // The && skips the settings entry when the database entry fails.
    const bool entries = WriteEntry(zip, QString::fromLatin1(kDatabaseFile) + kStagedSuffix, database) &&
                         WriteEntry(zip, QString::fromLatin1(kSettingsFile) + kStagedSuffix, settings);
    zip.close();
    if (!entries || zip.getZipError() != ZIP_OK) {
        VYM_WARN("zip file failed");
        return 1;
    }
    if (onCopy) {
        onCopy(copyPath.toStdString());
    }
    // On failure the archive stays in the work folder and is removed with it, leaving the target
    // untouched.
    if (std::rename(QFile::encodeName(archive.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        VYM_WARN("Could not create zip file");
        return 1;
    }
    // The file now has the target's name; without this, the destructor would try to remove it by
    // its old name.
    archive.setAutoRemove(false);
    return 0;
}

int CConfigArchive::Import(const std::string& zipPath)
{
    QuaZip zip(Q(zipPath));
    if (!QFileInfo(Q(zipPath)).isFile() || !zip.open(QuaZip::mdUnzip)) {
        VYM_ERROR("Could not find zip file");
        return 1;
    }
    // With the initial limits, one entry may hold 1 GiB, all entries together 2 GiB, and there may
    // be at most 16 entries.
    const Limits limits = CurrentLimits();
    const std::string folder = CCommonUtil::GetModulePath();

    // Every name and declared size is checked before a byte is written.
    std::vector<CEntry> entries;
    std::set<std::string> names;
    long long declared = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            VYM_ERROR("unzip failed.");
            return 1;
        }
        const std::string name = info.name.toStdString();
        const bool link = ((info.externalAttr >> 16) & kFileTypeMask) == kSymlinkType;
        declared += static_cast<long long>(info.uncompressedSize);
        // The entry is refused for a count already at the limit (the 17th entry sees 16), a bad
        // name, a link, flag bit 0 (an encrypted entry), a duplicate, or sizes over the limits.
        // Example: three entries declaring 0.9 GiB each add up to 2.7 GiB at the third, which is
        // over 2 GiB.
        if (static_cast<int>(entries.size()) >= limits.entries || !IsStageableName(folder, name) || link ||
            (info.flags & 1) != 0 || !names.insert(name).second ||
            static_cast<long long>(info.uncompressedSize) > limits.entryBytes || declared > limits.totalBytes) {
            VYM_ERROR("import refused: entry %s cannot be staged", CCommonUtil::SanitizeFileName(name).c_str());
            return 1;
        }
        entries.push_back(CEntry{name, nullptr});
    }
    // goToNextFile also returns false on error, so a listing that was cut short is caught here.
    if (zip.getZipError() != UNZ_OK) {
        VYM_ERROR("unzip failed.");
        return 1;
    }
    const std::string database = std::string(kDatabaseFile) + kStagedSuffix;
    const std::string settings = std::string(kSettingsFile) + kStagedSuffix;
    // Other stageable names may come along, but at least one of the two known files must be
    // present.
    if (names.count(database) == 0 && names.count(settings) == 0) {
        VYM_ERROR("import refused: the archive holds no configuration");
        return 1;
    }

    // Unpacked to temporary names, counting what is really written.
    long long total = 0;
    for (CEntry& entry : entries) {
        if (!zip.setCurrentFile(Q(entry.name), QuaZip::csSensitive)) {
            VYM_ERROR("unzip failed.");
            return 1;
        }
        QuaZipFile reader(&zip);
        // The file is made in the program folder so the final rename stays on one file system;
        // every early return deletes it.
        entry.file = std::make_unique<QTemporaryFile>(Q(folder + ".import-XXXXXX"));
        if (!reader.open(QIODevice::ReadOnly) || !entry.file->open()) {
            VYM_ERROR("unzip failed.");
            return 1;
        }
        long long size = 0;
        QByteArray chunk;
        bool fits = true;
        while (fits && !(chunk = reader.read(kChunkBytes)).isEmpty()) {
            size += chunk.size();
            total += chunk.size();
            // Headers can understate sizes, so real counts past entryBytes or totalBytes, or a
            // short write, stop the copy.
            fits = size <= limits.entryBytes && total <= limits.totalBytes && entry.file->write(chunk) == chunk.size();
        }
        const bool readAll = fits && reader.atEnd() && reader.getZipError() == UNZ_OK;
        reader.close();
        entry.file->close();
        // The reader's error is read again after close, where a CRC mismatch of a fully read entry
        // is reported.
        if (!readAll || reader.getZipError() != UNZ_OK || entry.file->error() != QFileDevice::NoError) {
            VYM_ERROR("unzip failed.");
            return 1;
        }
    }
    zip.close();

    // The two known files must be usable before either is staged.
    for (const CEntry& entry : entries) {
        const std::string path = entry.file->fileName().toStdString();
        if ((entry.name == database && !CImportCfg::IsSoundDatabase(path)) ||
            (entry.name == settings && !CImportCfg::IsLoadableXml(path))) {
            VYM_ERROR("import refused: %s is damaged", entry.name.c_str());
            return 1;
        }
    }

    std::vector<std::string> staged;
    for (CEntry& entry : entries) {
        const std::string target = CCommonUtil::JoinSafePath(folder, entry.name);
        // On failure the targets already renamed are removed; temporary files not yet renamed go
        // with their destructors.
        if (target.empty() || std::rename(QFile::encodeName(entry.file->fileName()).constData(), target.c_str()) != 0) {
            VYM_ERROR("import failed: %s cannot be staged", entry.name.c_str());
            for (const std::string& done : staged) {
                QFile::remove(Q(done));
            }
            return 1;
        }
        // The file is kept at the target rather than removed by the destructor, and the target is
        // recorded for rollback.
        entry.file->setAutoRemove(false);
        staged.push_back(target);
    }
    return 0;
}
