/*
 * Builds the record each settings page writes, from the stored record and what the page shows.
 * Every Build starts from a copy of the stored record and overwrites only the fields the page
 * shows. A ShownCode with no value keeps the stored field, and shown text is stored as UTF-8. The
 * pages compare the result with the stored record to decide whether to write it.
 * FolderChoice::Apply and ExportZipName check or normalise names the operator chose.
 */
#include "gui/settings/sys_config_values.h"

#include <algorithm>

namespace {

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

}  // namespace

CVideoParam VideoValues::Build(const CVideoParam& stored, ShownCode process, ShownCode display, ShownCode protocol,
                               bool gpu)
{
    CVideoParam built = stored;
    built.m_nFluency = process.value_or(stored.m_nFluency);
    built.m_nRenderMode = display.value_or(stored.m_nRenderMode);
    built.m_nVideoProto = protocol.value_or(stored.m_nVideoProto);
    // A bool is stored as 1 or 0.
    built.m_nStartGpu = gpu ? 1 : 0;
    return built;
}

CAudioParam AudioValues::Build(const CAudioParam& stored, ShownCode encode, ShownCode rate)
{
    CAudioParam built = stored;
    // Without an encoding the whole record stays as stored, the sample rate included.
    if (!encode) {
        return built;
    }
    built.m_nEncodeFmt = *encode;
    // The rate box counts only while it is usable; otherwise the page itself set it to "8".
    if (RateEnabled(encode)) {
        built.m_nSampleRate = rate.value_or(stored.m_nSampleRate);
    }
    return built;
}

bool AudioValues::RateEnabled(ShownCode encode)
{
    // No encoding counts as code 0.
    return encode.value_or(0) == kRateCoded;
}

CSnapshotParam PicValues::Build(const CSnapshotParam& stored, ShownCode format, const QString& folder)
{
    CSnapshotParam built = stored;
    built.m_nSnapFmt = format.value_or(stored.m_nSnapFmt);
    // The folder always replaces the stored one, even when it is empty.
    built.m_strSnapPath = Utf8(folder);
    return built;
}

int RecValues::PositionOf(int code)
{
    // Only 0 and 1 map to a position. Any other code gives -1, which leaves the box with no
    // current item.
    return code == 0 || code == 1 ? code : -1;
}

ShownCode RecValues::CodeAt(int position)
{
    if (position < 0) {
        return std::nullopt;
    }
    // Every position other than 0 gives code 1, for example position 3 gives 1.
    return position == 0 ? 0 : 1;
}

CRecordParam RecValues::Build(const CRecordParam& stored, ShownCode localFormat, ShownCode downloadFormat,
                              const QString& localFolder, const QString& downloadFolder)
{
    CRecordParam built = stored;
    built.m_nRecordFmt = localFormat.value_or(stored.m_nRecordFmt);
    built.m_nDownloadFmt = downloadFormat.value_or(stored.m_nDownloadFmt);
    built.m_strRecordPath = Utf8(localFolder);
    built.m_strDownloadPath = Utf8(downloadFolder);
    return built;
}

CStartupParam StartValues::Build(const CStartupParam& stored, bool autoLogin)
{
    CStartupParam built = stored;
    built.m_nAutoLogin = autoLogin ? 1 : 0;
    return built;
}

CLogParam LogValues::Build(const CLogParam& stored, ShownCode opLog, ShownCode alarmLog)
{
    CLogParam built = stored;
    built.m_nOpLogKeepTime = opLog.value_or(stored.m_nOpLogKeepTime);
    built.m_nAlarmKeepTime = alarmLog.value_or(stored.m_nAlarmKeepTime);
    return built;
}

// Fills built and returns 0, or returns kErrEmptyDuration. On that error, built holds the stored
// record with only the sound flag changed.
int AlarmValues::Build(const CAlarmParam& stored, const Shown& shown, CAlarmParam& built)
{
    built = stored;
    built.m_nOpenAlarm = shown.soundOn ? 1 : 0;
    // The duration is read only while sound is on. When it is off, the stored duration stays.
    if (shown.soundOn) {
        const QString text = shown.duration.trimmed();
        if (text.isEmpty()) {
            return kErrEmptyDuration;
        }
        bool number = false;
        // Text that is not a number counts as 0. The value is clamped while still a long long, so
        // the cast to int cannot overflow. For example, "abc" gives kDurationMin, and
        // "99999999999" gives kDurationMax.
        const long long seconds = text.toLongLong(&number);
        built.m_nAlarmDuration =
            static_cast<int>(std::clamp<long long>(number ? seconds : 0, kDurationMin, kDurationMax));
    }
    built.m_strMotionDetectFile = Utf8(shown.motion);
    built.m_strMaskDetectFile = Utf8(shown.mask);
    built.m_strAlarmInputFile = Utf8(shown.alarmInput);
    built.m_strDeviceOffLineFile = Utf8(shown.deviceOffline);
    built.m_strOtherAlarmFile = Utf8(shown.otherAlarm);
    // The alarm sound file always mirrors the other-alarm file.
    built.m_strAlarmSoundFile = built.m_strOtherAlarmFile;
    return 0;
}

bool AlarmValues::Changed(const CAlarmParam& stored, const CAlarmParam& built)
{
    CAlarmParam own = built;
    // The derived sound file is ignored. A stored record that differs from built only in that
    // field does not count as changed.
    own.m_strAlarmSoundFile = stored.m_strAlarmSoundFile;
    return own != stored;
}

CServiceParam ServiceValues::Build(const CServiceParam& stored, bool autoSync, ShownCode interval)
{
    CServiceParam built = stored;
    built.m_nAutoSyncTime = autoSync ? 1 : 0;
    built.m_nSyncTime = interval.value_or(stored.m_nSyncTime);
    return built;
}

CCommParam SerialValues::Build(const CCommParam& stored, ShownCode port, ShownCode baud, ShownCode dataBits,
                               ShownCode protocol)
{
    CCommParam built = stored;
    built.m_nPort = port.value_or(stored.m_nPort);
    built.m_nBaudRate = baud.value_or(stored.m_nBaudRate);
    built.m_nDataBits = dataBits.value_or(stored.m_nDataBits);
    built.m_nProtocol = protocol.value_or(stored.m_nProtocol);
    return built;
}

bool SerialValues::LineEnabled(ShownCode port)
{
    // No port counts as code 0.
    return port.value_or(0) != kNoPort;
}

FolderChoice::Result FolderChoice::Apply(const QString& returned, const QString& current, QString& field)
{
    // The length is checked before the percent sign, so a path that is both too long and has "%"
    // reports TooLong. The kept current text is not checked at all.
    if (returned.size() > kMaxLength) {
        return TooLong;
    }
    if (returned.contains(QLatin1Char('%'))) {
        return HasPercent;
    }
    // An empty return, such as a cancelled dialog, keeps the current text. A trailing slash is
    // then ensured, so "D:/snap" becomes "D:/snap/".
    field = returned.isEmpty() ? current : returned;
    if (!field.endsWith(QLatin1Char('/'))) {
        field.append(QLatin1Char('/'));
    }
    return Accepted;
}

QString ExportZipName(const QString& chosen)
{
    const QString ending = QStringLiteral(".zip");
    // The check ignores case: "clips.ZIP" is kept as it is, and "clips" becomes "clips.zip".
    return chosen.endsWith(ending, Qt::CaseInsensitive) ? chosen : chosen + ending;
}
