/*
 * Converts one alarm input's settings between AlarmInputConfig and the fixed-size byte record the
 * device uses, finds loaded settings by input id, and builds an input's display text. Decode and
 * Encode mirror each other over the same offsets: ints at 0, 4 and 8, two 48-byte texts at 12 and
 * 60, and the input id at 108. Integers are copied byte for byte in the host's byte order.
 */
#include "gui/linkage/alarm_input_values.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

// Stops the build if the input id's four bytes, starting at 108, would run past SIZE.
static_assert(AlarmInputValues::kInputIdOffset + 4 <= tagWux_AlarmInputParam::SIZE, "alarm input record layout");

namespace {

int ReadInt(const tagWux_AlarmInputParam& record, int offset)
{
    int value = 0;
    // memcpy rather than a pointer cast, because the offset need not be aligned for an int.
    std::memcpy(&value, record.byData + offset, sizeof value);
    return value;
}

void WriteInt(tagWux_AlarmInputParam& record, int offset, int value)
{
    std::memcpy(record.byData + offset, &value, sizeof value);
}

std::string ReadText(const tagWux_AlarmInputParam& record, int offset)
{
    const auto* begin = reinterpret_cast<const char*>(record.byData + offset);
    // A text with no zero in its 48 bytes is taken whole, so decoding never reads past its own
    // field.
    const void* zero = std::memchr(begin, 0, AlarmInputValues::kTextSize);
    const size_t length = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - begin)
                                          : static_cast<size_t>(AlarmInputValues::kTextSize);
    return std::string(begin, length);
}

void WriteText(tagWux_AlarmInputParam& record, int offset, const std::string& text)
{
    // At most 47 bytes are kept, so the field always ends in a zero byte; a 60-byte name keeps 47
    // bytes, or fewer if byte 47 is in the middle of a character.
    size_t length = std::min(text.size(), static_cast<size_t>(AlarmInputValues::kTextSize - 1));
    // Never end inside a UTF-8 sequence: back up over continuation bytes of a cut character.
    if (length < text.size()) {
        // Bytes of the form 10xxxxxx continue a character; stepping back until text[length] is not
        // one leaves the cut character out, e.g. "é" in bytes 46 and 47 gives length 46.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    // Clears the whole field first, so no byte of an earlier text survives after a shorter new
    // one.
    std::memset(record.byData + offset, 0, AlarmInputValues::kTextSize);
    std::memcpy(record.byData + offset, text.data(), length);
}

}  // namespace

bool AlarmInputConfig::operator==(const AlarmInputConfig& other) const
{
    return enable == other.enable && reserved == other.reserved && status == other.status && name == other.name &&
           id == other.id && inputId == other.inputId;
}

AlarmInputConfig AlarmInputValues::Decode(const tagWux_AlarmInputParam& record)
{
    AlarmInputConfig config;
    config.enable = ReadInt(record, 0);
    config.reserved = ReadInt(record, 4);
    config.status = ReadInt(record, 8);
    config.name = ReadText(record, kNameOffset);
    config.id = ReadText(record, kIdOffset);
    config.inputId = ReadInt(record, kInputIdOffset);
    return config;
}

tagWux_AlarmInputParam AlarmInputValues::Encode(const AlarmInputConfig& config)
{
    tagWux_AlarmInputParam record;
    // Zeroes the record, so every byte outside the six fields goes out as zero.
    std::memset(record.byData, 0, sizeof record.byData);
    WriteInt(record, 0, config.enable);
    WriteInt(record, 4, config.reserved);
    WriteInt(record, 8, config.status);
    WriteText(record, kNameOffset, config.name);
    WriteText(record, kIdOffset, config.id);
    WriteInt(record, kInputIdOffset, config.inputId);
    return record;
}

AlarmInputConfig* AlarmInputValues::Find(std::list<AlarmInputConfig>& loaded, int inputId)
{
    for (AlarmInputConfig& config : loaded) {
        if (config.inputId == inputId) {
            return &config;
        }
    }
    return nullptr;
}

QString AlarmInputValues::InputText(int inputId)
{
    // inputId 0 shows as "Alarm Input 1"; widening to long long keeps the +1 from overflowing at
    // INT_MAX.
    return QCoreApplication::translate("AlarmInput", "Alarm Input %1").arg(static_cast<long long>(inputId) + 1);
}
