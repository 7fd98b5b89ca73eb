#pragma once

#include "records/api_data_config.h"

#include <QString>

#include <optional>
#include <string>

// How each settings page maps its configuration record to what it shows and back, without widgets.
// A combo box is read as the code of its current item, or nothing when it has none: a field whose box
// shows nothing keeps its stored value, so an unknown stored code survives a save untouched.
using ShownCode = std::optional<int>;

namespace VideoValues {
// Processing mode, display mode, transport and the GPU box; the analysis flag is kept.
CVideoParam Build(const CVideoParam& stored, ShownCode process, ShownCode display, ShownCode protocol, bool gpu);
}  // namespace VideoValues

namespace AudioValues {
constexpr int kRateCoded = 6;  // the one compression whose sampling rate counts
// With no compression shown (a code the page does not offer) the stored compression stays. The rate box
// is read only while it is usable; otherwise the page itself set it and the stored rate stays.
CAudioParam Build(const CAudioParam& stored, ShownCode encode, ShownCode rate);
// Whether the rate box is usable for the compression shown.
bool RateEnabled(ShownCode encode);
}  // namespace AudioValues

namespace PicValues {
CSnapshotParam Build(const CSnapshotParam& stored, ShownCode format, const QString& folder);
}  // namespace PicValues

namespace RecValues {
// The format boxes go by position: item n carries code n (0 MP4, 1 TS).
int PositionOf(int code);        // -1 for a code the boxes do not offer
ShownCode CodeAt(int position);  // nothing for -1
CRecordParam Build(const CRecordParam& stored, ShownCode localFormat, ShownCode downloadFormat,
                   const QString& localFolder, const QString& downloadFolder);
}  // namespace RecValues

namespace StartValues {
// Only AutoReg follows the box; the remembered login and the system group pass through.
CStartupParam Build(const CStartupParam& stored, bool autoLogin);
}  // namespace StartValues

namespace LogValues {
CLogParam Build(const CLogParam& stored, ShownCode opLog, ShownCode alarmLog);
}  // namespace LogValues

namespace AlarmValues {
constexpr int kDurationMin = 2;
constexpr int kDurationMax = 20;
constexpr int kErrEmptyDuration = 1;

struct Shown {
    bool soundOn = false;
    QString duration;  // the duration edit's text, read only while the sound is on
    QString motion;
    QString mask;
    QString alarmInput;
    QString deviceOffline;
    QString otherAlarm;  // also the general alarm sound
};

// 0 and the record to write, or kErrEmptyDuration when the sound is on and no duration is given.
// The duration is clamped into 2 to 20 seconds whatever the edit holds. The general alarm sound takes
// the other-alarm row's path.
int Build(const CAlarmParam& stored, const Shown& shown, CAlarmParam& built);
// Whether built needs writing: a general alarm sound that differs only because it follows the
// other-alarm row is no change of its own, so a save without any change writes nothing.
bool Changed(const CAlarmParam& stored, const CAlarmParam& built);
}  // namespace AlarmValues

namespace ServiceValues {
CServiceParam Build(const CServiceParam& stored, bool autoSync, ShownCode interval);
}  // namespace ServiceValues

namespace SerialValues {
CCommParam Build(const CCommParam& stored, ShownCode port, ShownCode baud, ShownCode dataBits, ShownCode protocol);
constexpr int kNoPort = -1;
bool LineEnabled(ShownCode port);
}  // namespace SerialValues

// The folder choice of the snapshot and recording pages: what the chooser returned, checked, and the
// text the field is to show.
namespace FolderChoice {
constexpr int kMaxLength = 128;  // UTF-16 code units, before the "/" is added
enum Result { Accepted = 0, TooLong, HasPercent };
// Accepted: field gets the returned folder (or, cancelled, the current text) ending in one "/".
Result Apply(const QString& returned, const QString& current, QString& field);
}  // namespace FolderChoice

// The name the configuration export writes: ".zip" added unless the name already ends so, in any case.
QString ExportZipName(const QString& chosen);
