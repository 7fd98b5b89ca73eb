/*
 * Keeps settings as a map from keys to texts, filled from a flat XML file or buffer and written
 * back in a form the loader reads unchanged. A file load goes through ReadXmlFile, which prepares
 * the bytes the way TinyXML's file loader would. TinyXML then parses them, and ParseElement walks
 * the tree, using m_oElementPath as a stack of element names to build each key. Save checks every
 * key against the element name rules, renders the map with FlatXml and replaces the file through
 * QSaveFile. Every getter overload resolves through the string lookup.
 */
#include "common/common_properties.h"

#include "common/api_log.h"

#include <QFile>
#include <QSaveFile>

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// How a CR is written inside a CDATA section.
const char kCdataCr[] = "&#x0D;";

// True when the bytes of token appear in raw starting at index at; a match that would run past the
// end is false.
bool StartsAt(const QByteArray& raw, int at, const char* token)
{
    const int size = static_cast<int>(std::strlen(token));
    return at + size <= raw.size() && std::memcmp(raw.constData() + at, token, static_cast<std::size_t>(size)) == 0;
}

bool IsNameStart(unsigned char c)
{
    // Bytes from 0x80 up are accepted so that UTF-8 names pass; digits, '-', '.' and ':' may
    // follow but never begin a name.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

// An element name that the loader reads back as it was written.
bool IsValidElementName(const std::string& key)
{
    // Example: "port" and "cam3" pass, "3cam" fails at its first byte and "a/b" at its slash.
    if (key.empty() || !IsNameStart(static_cast<unsigned char>(key[0]))) {
        return false;
    }
    for (char c : key) {
        if (!IsNameChar(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

bool IsBlankOrControl(char c)
{
    // Space and every byte below it count; bytes from 0x80 up do not, because the cast keeps them
    // positive.
    return static_cast<unsigned char>(c) <= 0x20;
}

bool IsAllWhiteSpace(const std::string& value)
{
    // An empty string counts as all white space, but FlatXml handles empty values before asking.
    return std::all_of(value.begin(), value.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Element text as the parser reads it back unchanged. Markup characters become entities and
// control characters references; since the parser condenses white space, every blank that a load
// would drop or merge (leading, trailing, or next to other white space) is a reference too.
void AppendText(const std::string& value, std::string& out)
{
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case ' ':
                // A space stays literal only between two characters above 0x20. Example: "a b"
                // keeps its space, while " a  b" becomes "&#x20;a&#x20;&#x20;b".
                if (i == 0 || i + 1 == value.size() || IsBlankOrControl(value[i - 1]) ||
                    IsBlankOrControl(value[i + 1])) {
                    out += "&#x20;";
                } else {
                    out += c;
                }
                break;
            default:
                // Bytes below 0x20 become two-digit hex references, a tab giving "&#x09;"; bytes
                // from 0x80 up are copied, so UTF-8 passes through. The shift sees no sign because
                // such a byte is at most 0x1F.
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char hex[] = "0123456789ABCDEF";
                    out += "&#x";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                    out += ';';
                } else {
                    out += c;
                }
        }
    }
}

// The flat layout of the settings files: a declaration, then the root with one child per key.
std::string FlatXml(const std::map<std::string, std::string>& entries)
{
    // std::map iterates in key order, so the children are written sorted by key, each on its own
    // indented line.
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    if (entries.empty()) {
        return out + "<root />\n";
    }
    out += "<root>\n";
    for (const auto& entry : entries) {
        out += "    <" + entry.first;
        // An empty value becomes a self-closing element; such an element holds no text, so a later
        // load adds no key for it.
        if (entry.second.empty()) {
            out += " />\n";
            continue;
        }
        out += '>';
        if (IsAllWhiteSpace(entry.second)) {
            // The parser drops a text of white space alone, but keeps a CDATA section as it is.
            // A file load folds a CR into a line feed, so a CR goes in as a reference that the
            // loader reads back in CDATA only.
            out += "<![CDATA[";
            // Example: the value "\r\n" is written as "<![CDATA[&#x0D;\n]]>", which ReadXmlFile
            // turns back into a CDATA section holding "\r\n".
            for (char c : entry.second) {
                if (c == '\r') {
                    out += kCdataCr;
                } else {
                    out += c;
                }
            }
            out += "]]>";
        } else {
            AppendText(entry.second, out);
        }
        out += "</" + entry.first + ">\n";
    }
    return out + "</root>\n";
}

// The file as TinyXML's own file loader would see it, less a UTF-8 byte-order mark, and with the
// CR references that the writer puts into CDATA sections turned back into CRs.
bool ReadXmlFile(const char* fileName, std::string& text)
{
    QFile file(QString::fromUtf8(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray raw = file.readAll();
    // A UTF-8 byte-order mark is skipped by starting the scan after its three bytes.
    int start = raw.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    text.clear();
    text.reserve(static_cast<std::size_t>(raw.size()));
    const char* closing = nullptr;  // the end of the comment or CDATA section we are in
    for (int i = start; i < raw.size(); ++i) {
        const char c = raw[i];
        // The scan keeps one state, the closing token of the comment or CDATA section it is
        // inside, so "-->" ends only a comment and "]]>" only a CDATA section; the opening and
        // closing characters are still copied to text.
        if (closing == nullptr && StartsAt(raw, i, "<!--")) {
            closing = "-->";
        } else if (closing == nullptr && StartsAt(raw, i, "<![CDATA[")) {
            closing = "]]>";
        } else if (closing != nullptr && StartsAt(raw, i, closing)) {
            closing = nullptr;
        }
        // Inside and outside sections alike, CR LF becomes one LF and a lone CR becomes LF, which
        // is why a CR in a CDATA value has to be stored as a reference.
        if (c == '\r') {
            text += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n') {
                ++i;
            }
        } else if (closing != nullptr && closing[0] == ']' && StartsAt(raw, i, kCdataCr)) {
            text += '\r';
            // Skips the rest of the six-byte reference; the loop's increment then moves past its
            // last byte.
            i += static_cast<int>(std::strlen(kCdataCr)) - 1;
        } else {
            text += c;
        }
    }
    return true;
}

}  // namespace

CProperties::CProperties() = default;

CProperties::CProperties(const char* fileName)
{
    // The result of the load is not kept; a failed load leaves an empty store that still remembers
    // the file name.
    Load(fileName);
}

CProperties::~CProperties() = default;

int CProperties::Load(const char* fileName)
{
    if (fileName == nullptr) {
        VYM_ERROR("invalid param");
        return 0;
    }
    // The name is kept before any check, so even a failed load sets where the next Save writes.
    m_strFileName = fileName;
    m_oProperties.clear();
    m_oElementPath.clear();

    std::string text;
    TiXmlDocument document;
    if (ReadXmlFile(fileName, text)) {
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    }
    // A missing, unreadable or empty file leaves text empty and fails here just like a parse
    // error; the store stays empty in both cases.
    if (text.empty() || document.Error()) {
        VYM_ERROR("xml LoadFile failed");
        return 0;
    }
    return ParseElement(document.RootElement());
}

int CProperties::Load(const char* text, unsigned int length)
{
    if (text == nullptr) {
        VYM_ERROR("invalid param");
        return 0;
    }
    m_oProperties.clear();
    m_oElementPath.clear();

    // Only the bytes up to the first NUL within length are parsed. Example: "<root/>\0junk" with
    // length 12 parses "<root/>". The file name used by Save is left as it was.
    const void* end = std::memchr(text, '\0', length);
    const std::string bounded(text, end != nullptr ? static_cast<const char*>(end) - text : length);
    TiXmlDocument document;
    document.Parse(bounded.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error()) {
        VYM_ERROR("xml Parse failed");
        return 0;
    }
    return ParseElement(document.RootElement());
}

int CProperties::Save()
{
    // Every key is checked before the file is opened, so one invalid key, such as any nested key
    // holding '/' or the empty key, saves nothing and leaves the file untouched.
    for (const auto& entry : m_oProperties) {
        if (!IsValidElementName(entry.first)) {
            VYM_ERROR("invalid key(%s), %s not saved", entry.first.c_str(), m_strFileName.c_str());
            return 0;
        }
    }

    const std::string text = FlatXml(m_oProperties);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write keeps the old file.
    QSaveFile file(QString::fromUtf8(m_strFileName.c_str()));
    if (!file.open(QIODevice::WriteOnly)) {
        return 0;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const qint64 size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size) {
        file.cancelWriting();
        return 0;
    }
    return file.commit() ? 1 : 0;
}

int CProperties::GetProperty(const std::string& key, std::string& value, int lastPart)
{
    for (const auto& entry : m_oProperties) {
        const std::string& name = entry.first;
        // With lastPart set, a name containing '/' is compared by its part after the last slash
        // only, and a name without one is compared whole. Example: with keys "a/port" and
        // "b/port", key "port" answers with "a/port", the first in key order, while key "a/port"
        // matches neither.
        const std::size_t slash = lastPart != 0 ? name.rfind('/') : std::string::npos;
        const bool match =
            slash == std::string::npos ? name == key : name.compare(slash + 1, std::string::npos, key) == 0;
        if (match) {
            value = entry.second;
            return 0;
        }
    }
    // On a miss value is left unchanged.
    VYM_WARN("GetProperty failed, value(key=%s) not found", key.c_str());
    return 8;
}

int CProperties::GetProperty(const std::string& key, const std::string& defaultValue, std::string& value, int lastPart)
{
    // On a miss the default is copied into value, but the result stays 8 so callers can still
    // tell.
    const int result = GetProperty(key, value, lastPart);
    if (result != 0) {
        value = defaultValue;
    }
    return result;
}

int CProperties::GetProperty(const std::string& key, int defaultValue, int& value, int lastPart)
{
    std::string text;
    const int result = GetProperty(key, text, lastPart);
    if (result != 0) {
        // The default goes through text and atoi, so it comes back unchanged; a stored text that
        // is not a number gives 0.
        text = UTIL_ToString<int>(defaultValue);
    }
    value = std::atoi(text.c_str());
    return result;
}

int CProperties::GetProperty(const std::string& key, int& value, int lastPart)
{
    std::string text;
    if (GetProperty(key, text, lastPart) != 0) {
        VYM_WARN("GetProperty failed, value(key=%s) not found", key.c_str());
        return 8;
    }
    value = std::atoi(text.c_str());
    return 0;
}

int CProperties::SetProperty(const std::string& key, const std::string& value)
{
    // Inserts or overwrites in memory only; nothing reaches the file until Save.
    m_oProperties[key] = value;
    return 0;
}

void CProperties::GetPropertyNames(std::list<std::string>& names)
{
    names.clear();
    for (const auto& entry : m_oProperties) {
        names.push_back(entry.first);
    }
}

int CProperties::GetArrayProperty(const std::string& key, unsigned int index, std::string& value)
{
    // The index is appended as decimal text with no separator, so ("cam", 3) reads "cam3", and
    // ("cam1", 1) and ("cam", 11) both name "cam11". The lookup is exact, never by last part.
    return GetProperty(key + UTIL_ToString(index), value, 0);
}

int CProperties::SetArrayProperty(const std::string& key, unsigned int index, const std::string& value)
{
    return SetProperty(key + UTIL_ToString(index), value);
}

int CProperties::ParseElement(void* element)
{
    auto* parent = static_cast<TiXmlElement*>(element);
    if (parent == nullptr) {
        VYM_ERROR("invalid param");
        return 0;
    }
    // Only element and text children count; comments and other nodes are skipped. The root's own
    // name never enters the path, so a child <port> of the root gives the key "port" and
    // <net><port> gives "net/port".
    for (TiXmlNode* child = parent->FirstChild(); child != nullptr; child = child->NextSibling()) {
        switch (child->Type()) {
            case TiXmlNode::TINYXML_ELEMENT:
                // The name is pushed for the recursive call and popped after it, so the path
                // always equals the chain of elements from below the root down to the current one.
                m_oElementPath.push_back(child->Value());
                ParseElement(child->ToElement());
                m_oElementPath.pop_back();
                break;
            // CDATA sections are text nodes in TinyXML, so they take this branch too.
            case TiXmlNode::TINYXML_TEXT: {
                std::string key;
                for (auto it = m_oElementPath.begin(); it != m_oElementPath.end(); ++it) {
                    if (it != m_oElementPath.begin()) {
                        key += '/';
                    }
                    key += *it;
                }
                // emplace keeps the first text for a key, so a later duplicate element or a second
                // text in the same element is ignored.
                m_oProperties.emplace(key, child->Value());
                break;
            }
            default:
                break;
        }
    }
    return 1;
}
