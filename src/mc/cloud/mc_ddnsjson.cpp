/*
 * Parses cloud replies with JsonCpp and reads members only after checking their types, so a reply
 * of another shape gives false rather than an exception or a silently converted value. ParseObject
 * produces the root object. Member looks up a key, and ReadCode and ReadText build on Member.
 * LogLength lets callers log a size instead of reply text.
 */
#include "mc/cloud/mc_ddnsjson.h"

#include <json/reader.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace DdnsJson {

bool ParseObject(const char* text, Json::Value& root)
{
    // A null text becomes "", which fails to parse and so answers false.
    const char* begin = text != nullptr ? text : "";
    const char* end = begin + std::strlen(begin);
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    std::string errors;
    // Both a parse failure and any std::exception the reader throws end as false.
    try {
        if (!reader->parse(begin, end, &parsed, &errors) || !parsed.isObject()) {
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    // root is replaced only on success; after a failure it keeps its earlier contents.
    root.swap(parsed);
    return true;
}

const Json::Value& Member(const Json::Value& object, const char* key)
{
    // Absent members resolve to this static null, so the returned reference stays valid after the
    // call.
    static const Json::Value kNull;
    if (!object.isObject()) {
        return kNull;
    }
    const Json::Value* found = object.find(key, key + std::strlen(key));
    return found != nullptr ? *found : kNull;
}

bool ReadCode(const Json::Value& object, const char* key, int& out)
{
    const Json::Value& value = Member(object, key);
    if (value.isNull()) {
        out = 0;
        return true;
    }
    if (value.isBool()) {
        out = value.asBool() ? 1 : 0;
        return true;
    }
    if (value.isInt()) {
        out = value.asInt();
        return true;
    }
    // A double is accepted only when it is finite, whole and within int: 3.0 gives 3, while 3.5
    // and 1e10 answer false.
    if (value.isDouble()) {
        const double number = value.asDouble();
        if (std::isfinite(number) && std::floor(number) == number &&
            number >= static_cast<double>(std::numeric_limits<int>::min()) &&
            number <= static_cast<double>(std::numeric_limits<int>::max())) {
            out = static_cast<int>(number);
            return true;
        }
    }
    return false;
}

bool ReadText(const Json::Value& object, const char* key, std::string& out)
{
    const Json::Value& value = Member(object, key);
    if (value.isNull()) {
        out.clear();
        return true;
    }
    if (value.isBool()) {
        out = value.asBool() ? "true" : "false";
        return true;
    }
    if (value.isString()) {
        out = value.asString();
        return true;
    }
    return false;
}

int LogLength(const char* text)
{
    return text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
}

}  // namespace DdnsJson
