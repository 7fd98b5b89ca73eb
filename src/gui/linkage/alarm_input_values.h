#pragma once

#include "records/api_data_alarm.h"

#include <QString>

#include <list>
#include <string>

// One alarm input's settings as the panel reads them out of the device's record: the enable flag, a
// value passed back unchanged, the contact type (1 normally open, 2 normally closed), the alarm's name
// and id, and the input the settings belong to.
struct AlarmInputConfig {
    int enable = 0;
    int reserved = 0;
    int status = 0;
    std::string name;
    std::string id;
    int inputId = 0;

    bool operator==(const AlarmInputConfig& other) const;
};

// The alarm-input panel's rules without widgets: the device record's fields and the matching of
// loaded settings to the inputs listed.
class AlarmInputValues
{
public:
    // Field layout inside the device's record: three ints, the name, the id, the input id.
    static constexpr int kNameOffset = 12;
    static constexpr int kTextSize = 48;  // each text with its terminating zero
    static constexpr int kIdOffset = kNameOffset + kTextSize;
    static constexpr int kInputIdOffset = kIdOffset + kTextSize;

    // Reads the fields; a text ends at its first zero byte or at the end of its field.
    static AlarmInputConfig Decode(const tagWux_AlarmInputParam& record);
    // Writes the fields; a longer text is cut at the last whole UTF-8 character that fits.
    static tagWux_AlarmInputParam Encode(const AlarmInputConfig& config);
    // The loaded settings of an input, by its id; null when none was loaded for it.
    static AlarmInputConfig* Find(std::list<AlarmInputConfig>& loaded, int inputId);
    // "Alarm Input %1" with the input's number counted from 1.
    static QString InputText(int inputId);
};
