/*
 * Builds the JSON request bodies of the cloud client. SetProperty gathers text fields in a
 * key-ordered map, and ToJsonString writes them as one object of string members, sending every key
 * and value through AppendQuoted.
 */
#include "mc/cloud/mc_ddnsproperty.h"

#include <cstdio>

namespace {

void AppendQuoted(const std::string& text, std::string& out)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

CDdnsProperty::CDdnsProperty() = default;
CDdnsProperty::~CDdnsProperty() = default;

void CDdnsProperty::SetProperty(const std::string& key, const std::string& value)
{
    m_oProperties.emplace(key, value);
}

std::string CDdnsProperty::ToJsonString() const
{
    // A set without fields was never made an object.
    if (m_oProperties.empty()) {
        return "null\n";
    }
    std::string out = "{";
    bool first = true;
    // The map yields keys in byte order, so an account request with "sn" lists "cf", "n2", "p",
    // "sn", "t", "u" in that order.
    for (const auto& field : m_oProperties) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendQuoted(field.first, out);
        out += ':';
        AppendQuoted(field.second, out);
    }
    out += "}\n";
    return out;
}
