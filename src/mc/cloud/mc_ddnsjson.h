#pragma once

// Reading of cloud replies that never throws: every member is checked for its type before it is
// read, and a reply of another shape answers false.

#include <json/value.h>

#include <string>

namespace DdnsJson {

// root = the JSON object in text (up to its zero byte, null reads as empty); false for text that
// is no JSON or no object.
bool ParseObject(const char* text, Json::Value& root);
// A whole number, a boolean (0/1) or null/missing (0); false for other types or fractions.
bool ReadCode(const Json::Value& object, const char* key, int& out);
// A string, a boolean ("true"/"false") or null/missing (""); false for other types.
bool ReadText(const Json::Value& object, const char* key, std::string& out);
// Member key of object, null when object is no object or lacks it.
const Json::Value& Member(const Json::Value& object, const char* key);
// The length of a text for the log: replies are never logged, they may carry device passwords.
int LogLength(const char* text);

}  // namespace DdnsJson
