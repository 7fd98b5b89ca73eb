#pragma once

#include "common/common_export.h"

#include <map>
#include <string>

// Text fields of a JSON object, kept in ascending byte order of their keys.
class VYM_SVC_EXPORT CDdnsProperty
{
public:
    CDdnsProperty();
    ~CDdnsProperty();

    // Adds the field; a key already present keeps its first value.
    void SetProperty(const std::string& key, const std::string& value);
    // One compact JSON object of string members in key order, followed by a line feed ("null" and
    // a line feed without fields). Quotes,
    // backslashes and control characters are escaped; other bytes pass unchanged.
    std::string ToJsonString() const;

private:
    std::map<std::string, std::string> m_oProperties;
};
