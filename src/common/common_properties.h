#pragma once

#include "common/common_export.h"

#include <list>
#include <map>
#include <sstream>
#include <string>

// A set of text settings kept as a small XML file: one root element, one child element per key.
// Keys of elements nested below a child of the root are their paths joined by "/". Not locked:
// one thread at a time.
class VYM_SVC_EXPORT CProperties
{
public:
    CProperties();
    explicit CProperties(const char* fileName);
    virtual ~CProperties();

    // 1 loaded, 0 not (the store is then empty).
    int Load(const char* fileName);
    // Parses at most `length` bytes of text, up to its first NUL.
    int Load(const char* text, unsigned int length);
    // Writes every entry to the file of the last file load, atomically and owner-only; 1 or 0.
    int Save();

    // 0 found, 8 not found. With lastPart set, a nested key also answers to its last name.
    int GetProperty(const std::string& key, std::string& value, int lastPart = 0);
    int GetProperty(const std::string& key, const std::string& defaultValue, std::string& value, int lastPart = 0);
    int GetProperty(const std::string& key, int defaultValue, int& value, int lastPart = 0);
    int GetProperty(const std::string& key, int& value, int lastPart = 0);
    int SetProperty(const std::string& key, const std::string& value);
    void GetPropertyNames(std::list<std::string>& names);
    int GetArrayProperty(const std::string& key, unsigned int index, std::string& value);
    int SetArrayProperty(const std::string& key, unsigned int index, const std::string& value);

    // Adds the texts below one TinyXML element; 1, or 0 for a null element.
    int ParseElement(void* element);

private:
    std::string m_strFileName;
    std::map<std::string, std::string> m_oProperties;
    std::list<std::string> m_oElementPath;
};

// Decimal text of a number (or of an enumeration's value).
template <class T>
std::string UTIL_ToString(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}
