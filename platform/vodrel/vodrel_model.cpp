/*
 * Turns a JSON simulation description into a SimSet of devices, channels, users, cloud accounts
 * and fault rules. It also builds the default description and picks the description to start with.
 * ParseSimulation drives the parse, and ParseDevice, ParseChannel and their helpers read values
 * through typed readers such as IntIn and TextIn. A reader returns a fallback for a missing or
 * null key; otherwise a bad value throws ParseError with a location text, which ParseSimulation
 * catches and reports. Everything is built in a local SimSet and moved into the caller's only when
 * the whole document is accepted.
 */
#include "vodrel_model.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <set>

#ifndef VODREL_SIM_DEFAULT_PASSWORD
#error "VODREL_SIM_DEFAULT_PASSWORD comes from the build setting VYM_SIM_DEVICE_PASSWORD"
#endif

namespace vsim {

namespace {

// Limits on the device list, on a device's channel list and on channel numbers.
constexpr int kMaxDevices = 256;
constexpr int kMaxChannels = 256;

// Thrown only inside the parser; ParseSimulation turns it into its error text.
struct ParseError {
    std::string text;
};

// Builds the message as "<where>: <what>", for example: device 0: "key" is required.
[[noreturn]] void Refuse(const std::string& where, const std::string& what)
{
    throw ParseError{where + ": " + what};
}

// A missing or null key returns the fallback without checking it. A present value must be a JSON
// number within lo..hi with no fractional part, so 2.5 or 1e10 for a 0..60 field is refused. The
// range test runs first, so the cast to long long only sees values that fit.
int IntIn(const QJsonObject& o, const char* key, int fallback, int lo, int hi, const std::string& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        return fallback;
    }
    if (!v.isDouble()) {
        Refuse(where, std::string("\"") + key + "\" must be a number");
    }
    const double d = v.toDouble();
    if (d < lo || d > hi || d != static_cast<double>(static_cast<long long>(d))) {
        Refuse(where, std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                          std::to_string(hi));
    }
    return static_cast<int>(d);
}

// The ±1e15 bound keeps the conversion to long long defined. A fractional part is dropped toward
// zero rather than refused, so 1.9 reads as 1.
long long LongIn(const QJsonObject& o, const char* key, long long fallback, const std::string& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        return fallback;
    }
    if (!v.isDouble()) {
        Refuse(where, std::string("\"") + key + "\" must be a number");
    }
    const double d = v.toDouble();
    if (d < -1e15 || d > 1e15) {
        Refuse(where, std::string("\"") + key + "\" is out of range");
    }
    return static_cast<long long>(d);
}

bool BoolIn(const QJsonObject& o, const char* key, bool fallback, const std::string& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        return fallback;
    }
    if (!v.isBool()) {
        Refuse(where, std::string("\"") + key + "\" must be true or false");
    }
    return v.toBool();
}

// The limit counts UTF-8 bytes, so 40 two-byte characters exceed a 63-byte limit.
std::string TextIn(const QJsonObject& o, const char* key, const std::string& fallback, size_t maxLen,
                   const std::string& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        return fallback;
    }
    if (!v.isString()) {
        Refuse(where, std::string("\"") + key + "\" must be a text");
    }
    const std::string text = v.toString().toStdString();
    if (text.size() > maxLen) {
        Refuse(where, std::string("\"") + key + "\" is longer than " + std::to_string(maxLen) + " bytes");
    }
    return text;
}

// A missing or null list reads as an empty array; any other value that is not a list is refused.
QJsonArray ArrayIn(const QJsonObject& o, const char* key, const std::string& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        return QJsonArray();
    }
    if (!v.isArray()) {
        Refuse(where, std::string("\"") + key + "\" must be a list");
    }
    return v.toArray();
}

// The message names the entry by its position in the list.
QJsonObject ObjectAt(const QJsonArray& a, int i, const std::string& where)
{
    if (!a.at(i).isObject()) {
        Refuse(where, "entry " + std::to_string(i) + " must be an object");
    }
    return a.at(i).toObject();
}

// Refuses lists longer than maxCount and entries that are not texts or exceed 63 UTF-8 bytes. The
// list order is kept.
std::vector<std::string> TextList(const QJsonObject& o, const char* key, size_t maxCount, const std::string& where)
{
    const QJsonArray a = ArrayIn(o, key, where);
    if (static_cast<size_t>(a.size()) > maxCount) {
        Refuse(where, std::string("\"") + key + "\" holds more than " + std::to_string(maxCount) + " entries");
    }
    std::vector<std::string> out;
    for (const QJsonValue& v : a) {
        if (!v.isString() || v.toString().toUtf8().size() > 63) {
            Refuse(where, std::string("\"") + key + "\" entries must be texts of at most 63 bytes");
        }
        out.push_back(v.toString().toStdString());
    }
    return out;
}

// Index 0 and index 1 have their own shapes; every later index gets the smallest one. ParseStreams
// uses these both for a channel without streams and as per-field fallbacks.
StreamShape DefaultStream(int index)
{
    StreamShape s;
    switch (index) {
        case 0:
            s.width = 640;
            s.height = 360;
            s.fps = 25;
            s.kbps = 2048;
            break;
        case 1:
            s.width = 352;
            s.height = 288;
            s.fps = 15;
            s.kbps = 512;
            break;
        default:
            s.width = 176;
            s.height = 144;
            s.fps = 10;
            s.kbps = 128;
            break;
    }
    return s;
}

// A missing, null or empty list gives three default streams. Otherwise the list holds 1 to 3
// entries, and each missing field is taken from the default of the same position, so a lone {"w":
// 1280} keeps 360 rows and 25 fps. pad falls back to -1.
void ParseStreams(const QJsonObject& o, Channel& ch, const std::string& where)
{
    const QJsonArray a = ArrayIn(o, "streams", where);
    if (a.isEmpty()) {
        for (int i = 0; i < 3; ++i) {
            ch.streams.push_back(DefaultStream(i));
        }
        return;
    }
    if (a.size() > 3) {
        Refuse(where, "a channel has 1 to 3 streams");
    }
    for (int i = 0; i < a.size(); ++i) {
        const std::string w = where + " stream " + std::to_string(i);
        const QJsonObject so = ObjectAt(a, i, where);
        const StreamShape d = DefaultStream(i);
        StreamShape s;
        s.width = IntIn(so, "w", d.width, 16, 4096, w);
        s.height = IntIn(so, "h", d.height, 2, 4096, w);
        s.fps = IntIn(so, "fps", d.fps, 1, 60, w);
        s.kbps = IntIn(so, "kbps", d.kbps, 1, 1000000, w);
        s.format = IntIn(so, "fmt", VODREL_ENCODE_H264, 0, 255, w);
        s.pad = IntIn(so, "pad", -1, -1, 4096, w);
        ch.streams.push_back(s);
    }
}

// The presence of the "records" key decides. If it is absent, the channel gets one RecordRule with
// its built-in defaults; if it is present but null or empty, the channel gets no rules. An entry
// with "every" is a periodic rule, one with "from" is a relative item, and any other must give an
// absolute begin and end.
void ParseRecords(const QJsonObject& o, Channel& ch, const std::string& where)
{
    if (!o.contains(QLatin1String("records"))) {
        ch.rules.push_back(RecordRule{});
        return;
    }
    const QJsonArray a = ArrayIn(o, "records", where);
    for (int i = 0; i < a.size(); ++i) {
        const std::string w = where + " record " + std::to_string(i);
        const QJsonObject ro = ObjectAt(a, i, where);
        const int event = IntIn(ro, "event", 1, 1, 11, w);
        if (ro.contains(QLatin1String("every"))) {
            RecordRule r;
            r.event = event;
            r.every = IntIn(ro, "every", 3600, 1, 31 * 86400, w);
            // len defaults to every, so a rule without len records back to back.
            r.len = IntIn(ro, "len", r.every, 1, 31 * 86400, w);
            r.days = IntIn(ro, "days", 3, 1, 366, w);
            r.offset = IntIn(ro, "offset", 0, 0, 31 * 86400, w);
            ch.rules.push_back(r);
        } else if (ro.contains(QLatin1String("from"))) {
            RecordItem it;
            it.event = event;
            it.relative = true;
            // "to" falls back to 0, so {"from": -600} alone means the last ten minutes up to now.
            it.begin = LongIn(ro, "from", 0, w);
            it.end = LongIn(ro, "to", 0, w);
            if (it.end <= it.begin) {
                Refuse(w, "\"to\" must lie after \"from\"");
            }
            ch.items.push_back(it);
        } else {
            RecordItem it;
            it.event = event;
            // The -1 fallbacks make a missing begin or end fail the check below.
            it.begin = LongIn(ro, "begin", -1, w);
            it.end = LongIn(ro, "end", -1, w);
            if (it.begin < 0 || it.end <= it.begin) {
                Refuse(w, "a recording needs \"every\", \"from\"/\"to\" or \"begin\"/\"end\" (end after begin)");
            }
            ch.items.push_back(it);
        }
    }
}

// Presets and cruises are stored by id, so a later entry with the same id replaces the earlier
// one. "track" may be a bool, which sets support only, or a text, which sets support and, when
// non-empty, an existing track with that name.
void ParsePtz(const QJsonObject& o, Channel& ch, const std::string& where)
{
    const QJsonArray presets = ArrayIn(o, "presets", where);
    for (int i = 0; i < presets.size(); ++i) {
        const QJsonObject po = ObjectAt(presets, i, where + " presets");
        const std::string w = where + " preset " + std::to_string(i);
        const int id = IntIn(po, "id", 0, VODREL_PRESET_ID_MIN, VODREL_PRESET_ID_MAX, w);
        // The name defaults to the id as text, so preset 5 is named 5.
        ch.presets[id] = TextIn(po, "name", std::to_string(id), VODREL_PRESET_NAME_LEN - 1, w);
    }
    const QJsonArray cruises = ArrayIn(o, "cruises", where);
    if (cruises.size() > VODREL_MAX_CRUISES) {
        Refuse(where, "at most 16 cruises");
    }
    for (int i = 0; i < cruises.size(); ++i) {
        const QJsonObject co = ObjectAt(cruises, i, where + " cruises");
        const std::string w = where + " cruise " + std::to_string(i);
        Cruise c;
        c.id = IntIn(co, "id", i + 1, 1, 255, w);
        c.name = TextIn(co, "name", "Cruise " + std::to_string(c.id), VODREL_CRUISE_NAME_LEN - 1, w);
        const QJsonArray points = ArrayIn(co, "points", w);
        if (points.size() > VODREL_MAX_CRUISE_POINTS) {
            Refuse(w, "at most 32 points");
        }
        for (int j = 0; j < points.size(); ++j) {
            const QJsonObject pt = ObjectAt(points, j, w);
            // Value-initialised, so any field not set here is 0.
            tagVODRELCruisePoint p{};
            p.nPreset = IntIn(pt, "preset", 1, 1, 255, w);
            p.nDwell = IntIn(pt, "dwell", 5, 0, 3600, w);
            p.nSpeed = IntIn(pt, "speed", 2, 0, 255, w);
            c.points.push_back(p);
        }
        ch.cruises[c.id] = c;
    }
    const QJsonValue track = o.value(QLatin1String("track"));
    if (track.isBool()) {
        ch.trackSupported = track.toBool();
    } else if (track.isString()) {
        ch.trackSupported = true;
        ch.trackExists = !track.toString().isEmpty();
        ch.trackName = track.toString().left(63).toStdString();
    } else if (!track.isUndefined() && !track.isNull()) {
        Refuse(where, "\"track\" must be true, false or a track name");
    }
}

// Defaults follow the position: the channel at position 2 becomes number 3, named CH03 unless a
// name is given. Streams, records and PTZ settings are then read by their helpers in that order.
void ParseChannel(const QJsonObject& o, Channel& ch, int position, const std::string& devWhere)
{
    const std::string where = devWhere + " channel " + std::to_string(position);
    ch.number = IntIn(o, "number", position + 1, 1, kMaxChannels, where);
    char name[16];
    std::snprintf(name, sizeof(name), "CH%02d", ch.number);
    ch.name = TextIn(o, "name", name, 63, where);
    ch.status = IntIn(o, "status", VODREL_CHANNEL_ONLINE, 0, 2, where);
    ch.ptz = BoolIn(o, "ptz", false, where);
    ch.audio = BoolIn(o, "audio", true, where);
    ch.lossPer10000 = IntIn(o, "loss_per_10000", 0, 0, 10000, where);
    ParseStreams(o, ch, where);
    ParseRecords(o, ch, where);
    ParsePtz(o, ch, where);
    // The motion settings are kept as the raw bytes of tagVODRELMotionCfg. A given value must
    // decode from base64 to exactly that size; without one, the default enables detection at
    // sensitivity 3.
    ch.motion.assign(sizeof(tagVODRELMotionCfg), 0);
    if (o.contains(QLatin1String("motion"))) {
        const QByteArray raw = QByteArray::fromBase64(TextIn(o, "motion", "", 4096, where).c_str());
        if (raw.size() != static_cast<int>(sizeof(tagVODRELMotionCfg))) {
            Refuse(where, "\"motion\" must be base64 of 868 bytes");
        }
        std::memcpy(ch.motion.data(), raw.constData(), ch.motion.size());
    } else {
        tagVODRELMotionCfg m{};
        m.nEnable = 1;
        m.nSensitivity = 3;
        std::memcpy(ch.motion.data(), &m, sizeof(m));
    }
    const QJsonArray alarms = ArrayIn(o, "alarms", where);
    for (int i = 0; i < alarms.size(); ++i) {
        const QJsonObject ao = ObjectAt(alarms, i, where + " alarms");
        const std::string w = where + " alarm " + std::to_string(i);
        AlarmPlan p;
        p.type = IntIn(ao, "type", VODREL_ALARM_MOTION, 1, 65535, w);
        p.every = IntIn(ao, "every", 0, 0, 31 * 86400, w);
        // after defaults to every, so giving only every sets both.
        p.after = IntIn(ao, "after", p.every, 0, 31 * 86400, w);
        p.switchName = TextIn(ao, "switch", "", 63, w);
        ch.alarms.push_back(p);
    }
}

std::string DefaultMac(const std::string& address, int index)
{
    unsigned int ip = 0;
    ParseIpv4(address, ip);
    char mac[32];
    std::snprintf(mac, sizeof(mac), "02:56:53:%02X:%02X:%02X", (ip >> 8) & 0xFF, ip & 0xFF, index & 0xFF);
    return mac;
}

// A non-empty VYM_VODREL_SIM_PASSWORD overrides the build-time default; an empty one counts as
// unset.
std::string DefaultPassword()
{
    const QByteArray fromEnv = qgetenv("VYM_VODREL_SIM_PASSWORD");
    return fromEnv.isEmpty() ? std::string(VODREL_SIM_DEFAULT_PASSWORD) : fromEnv.toStdString();
}

// Messages say "device <index>" until the key is known and "device <key>" after it. The key must
// be non-empty and use only letters, digits, '-', '_' and '.'. The address must be dotted IPv4
// with first octet 127, and "localhost" is the only alias allowed.
void ParseDevice(const QJsonObject& o, Device& d, int index)
{
    const std::string where = "device " + std::to_string(index);
    d.index = index;
    d.key = TextIn(o, "key", "", 63, where);
    if (d.key.empty()) {
        Refuse(where, "\"key\" is required");
    }
    for (char c : d.key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (!plain) {
            Refuse(where, "\"key\" may hold only letters, digits, '-', '_' and '.'");
        }
    }
    const std::string dw = "device " + d.key;
    d.address = TextIn(o, "address", "", 15, dw);
    if (!IsLoopbackV4(d.address)) {
        Refuse(dw, "\"address\" must be a dotted IPv4 address in 127.0.0.0/8");
    }
    d.aliases = TextList(o, "aliases", 4, dw);
    for (const std::string& a : d.aliases) {
        if (a != "localhost") {
            Refuse(dw, "the only alias a device may carry is \"localhost\"");
        }
    }
    d.port = IntIn(o, "port", 80, 1, 65535, dw);
    d.httpPort = IntIn(o, "http_port", 80, 1, 65535, dw);
    d.kind = IntIn(o, "kind", VODREL_DEVKIND_IPC, 0, 1000000, dw);
    // An absent "users" key gives one admin with the default password, while an empty list gives
    // no users at all.
    const QJsonArray users = ArrayIn(o, "users", dw);
    if (!o.contains(QLatin1String("users"))) {
        d.users.push_back(User{"admin", DefaultPassword(), true});
    }
    for (int i = 0; i < users.size(); ++i) {
        const QJsonObject uo = ObjectAt(users, i, dw + " users");
        User u;
        u.name = TextIn(uo, "name", "", 63, dw);
        if (u.name.empty()) {
            Refuse(dw, "a user needs a \"name\"");
        }
        u.password = uo.contains(QLatin1String("password")) ? TextIn(uo, "password", "", 63, dw) : DefaultPassword();
        u.admin = BoolIn(uo, "admin", true, dw);
        d.users.push_back(u);
    }
    const bool recorder = d.kind == VODREL_DEVKIND_NVR;
    d.model = TextIn(o, "model", recorder ? "VR-3104@4CH" : "VC-220@IPC", 63, dw);
    // The default serial is VSN plus the upper-case hex of the key, at most 24 hex digits. The key
    // nvr1 gives VSN6E767231.
    d.serial = TextIn(o, "serial", "VSN" + QByteArray(d.key.c_str()).toHex().left(24).toUpper().toStdString(), 63, dw);
    d.version = TextIn(o, "version", "V2.4.1 build 240301", 63, dw);
    d.mac = TextIn(o, "mac", DefaultMac(d.address, index), 31, dw);
    d.deviceClass = TextIn(o, "class", recorder ? "NVR" : "IPC", 3, dw);
    d.gateway = TextIn(o, "gateway", "127.0.0.1", 31, dw);
    d.mask = TextIn(o, "mask", "255.0.0.0", 31, dw);
    d.zoneIndex = IntIn(o, "zone_index", 14, 0, 33, dw);
    // toObject gives an empty object when "ntp" is missing or not an object, so both fields then
    // take their fallbacks.
    const QJsonObject ntp = o.value(QLatin1String("ntp")).toObject();
    d.ntpOn = BoolIn(ntp, "on", false, dw + " ntp");
    d.ntpServer = TextIn(ntp, "server", "127.0.0.1", 131, dw + " ntp");
    d.maxLogins = IntIn(o, "max_logins", 32, 0, 100000, dw);
    d.maxStreams = IntIn(o, "max_streams", 64, 0, 100000, dw);
    d.rebootSecs = IntIn(o, "reboot_secs", 5, 0, 3600, dw);
    d.online = BoolIn(o, "online", true, dw);
    d.discoverable = BoolIn(o, "discoverable", true, dw);
    d.slow = BoolIn(o, "slow", false, dw);
    d.loginDelayMs = IntIn(o, "login_delay_ms", 0, 0, 60000, dw);
    d.switchIn = TextList(o, "switch_in", VODREL_MAX_SWITCHES, dw);
    d.switchOut = TextList(o, "switch_out", VODREL_MAX_SWITCHES, dw);
    const QJsonArray disks = ArrayIn(o, "disks", dw);
    if (disks.size() > VODREL_MAX_DISKS) {
        Refuse(dw, "at most 64 disks");
    }
    for (int i = 0; i < disks.size(); ++i) {
        const QJsonObject ko = ObjectAt(disks, i, dw + " disks");
        Disk k;
        k.id = IntIn(ko, "id", i + 1, 0, 1000000, dw);
        k.total = IntIn(ko, "total", 953869, 0, 2147483647, dw);
        // total is read first and serves as the upper bound, so free can never exceed it; by
        // default free is half of total.
        k.free = IntIn(ko, "free", k.total / 2, 0, k.total, dw);
        k.status = IntIn(ko, "status", 3, 0, 5, dw);
        d.disks.push_back(k);
    }
    const QJsonArray channels = ArrayIn(o, "channels", dw);
    if (channels.size() > kMaxChannels) {
        Refuse(dw, "at most 256 channels");
    }
    // Without channels, a recorder gets 4 and any other kind gets 1. Each is parsed from an empty
    // object, so it takes the same defaults as a listed channel. Duplicate numbers are refused
    // only among listed channels.
    if (channels.isEmpty()) {
        const int count = recorder ? 4 : 1;
        for (int i = 0; i < count; ++i) {
            Channel ch;
            ParseChannel(QJsonObject(), ch, i, dw);
            d.channels.push_back(ch);
        }
    }
    std::set<int> numbers;
    for (int i = 0; i < channels.size(); ++i) {
        Channel ch;
        ParseChannel(ObjectAt(channels, i, dw + " channels"), ch, i, dw);
        if (!numbers.insert(ch.number).second) {
            Refuse(dw, "channel number " + std::to_string(ch.number) + " appears twice");
        }
        d.channels.push_back(ch);
    }
}

// An account stores the MD5 hex of its password: a given "md5" is lower-cased, otherwise the hash
// of "password" or of the default password is computed. Each cloud device must name the key of a
// device already in out, so this must run after the devices are parsed.
void ParseCloud(const QJsonObject& o, SimSet& out)
{
    const std::string where = "cloud";
    const QJsonArray accounts = ArrayIn(o, "accounts", where);
    for (int i = 0; i < accounts.size(); ++i) {
        const QJsonObject ao = ObjectAt(accounts, i, where + " accounts");
        CloudAccount a;
        a.user = TextIn(ao, "user", "", 63, where);
        if (a.user.empty()) {
            Refuse(where, "an account needs a \"user\"");
        }
        if (ao.contains(QLatin1String("md5"))) {
            a.md5 = QByteArray(TextIn(ao, "md5", "", 32, where).c_str()).toLower().toStdString();
        } else {
            const std::string pw =
                ao.contains(QLatin1String("password")) ? TextIn(ao, "password", "", 63, where) : DefaultPassword();
            a.md5 = Md5Hex(pw).toStdString();
        }
        out.accounts.push_back(a);
    }
    const QJsonArray devices = ArrayIn(o, "devices", where);
    for (int i = 0; i < devices.size(); ++i) {
        const QJsonObject co = ObjectAt(devices, i, where + " devices");
        const std::string w = where + " device " + std::to_string(i);
        CloudDevice c;
        c.name = TextIn(co, "name", "", 62, w);
        if (c.name.empty()) {
            Refuse(w, "a cloud device needs a \"name\"");
        }
        c.password = co.contains(QLatin1String("password")) ? TextIn(co, "password", "", 62, w) : DefaultPassword();
        c.deviceKey = TextIn(co, "device", "", 63, w);
        if (!out.FindDevice(c.deviceKey)) {
            Refuse(w, "\"device\" must name a simulated device");
        }
        // The default code is RC followed by at most 16 hex digits of the name.
        c.regCode = TextIn(co, "reg_code", "RC" + QByteArray(c.name.c_str()).toHex().left(16).toStdString(), 63, w);
        c.account = TextIn(co, "account", "", 63, w);
        c.kind = IntIn(co, "kind", -1, -1, 1000000, w);
        c.online = BoolIn(co, "online", true, w);
        out.cloudDevices.push_back(c);
    }
}

// Rules keep their list order. function and device fall back to "*", count to -1, and the other
// fields to 0.
void ParseFaults(const QJsonObject& root, SimSet& out)
{
    const QJsonArray faults = ArrayIn(root, "faults", "faults");
    for (int i = 0; i < faults.size(); ++i) {
        const std::string w = "fault " + std::to_string(i);
        const QJsonObject fo = ObjectAt(faults, i, "faults");
        FaultRule f;
        f.function = TextIn(fo, "function", "*", 63, w);
        f.device = TextIn(fo, "device", "*", 63, w);
        f.handle = LongIn(fo, "handle", 0, w);
        f.error = IntIn(fo, "error", 0, 0, 1000000, w);
        f.count = IntIn(fo, "count", -1, -1, 1000000, w);
        f.delayMs = IntIn(fo, "delay_ms", 0, 0, 60000, w);
        f.after = IntIn(fo, "after", 0, 0, 1000000, w);
        out.faults.push_back(f);
    }
}

// One stream entry in the form ParseStreams reads.
QJsonObject Stream(int w, int h, int fps, int kbps)
{
    return QJsonObject{{"w", w}, {"h", h}, {"fps", fps}, {"kbps", kbps}, {"fmt", VODREL_ENCODE_H264}};
}

// Two rules, both kept 3 days: hour-long event 1 recordings every hour, and 30-second event 3
// recordings every 600 seconds, starting 120 seconds into each slot.
QJsonArray StandardRecords()
{
    return QJsonArray{QJsonObject{{"event", 1}, {"every", 3600}, {"len", 3600}, {"days", 3}},
                      QJsonObject{{"event", 3}, {"every", 600}, {"len", 30}, {"days", 3}, {"offset", 120}}};
}

// An administrator and a non-administrator, both with the given password.
QJsonArray DefaultUsers(const QString& password)
{
    return QJsonArray{QJsonObject{{"name", "admin"}, {"password", password}, {"admin", true}},
                      QJsonObject{{"name", "operator"}, {"password", password}, {"admin", false}}};
}

// Two presets, one cruise over both and a named track, so the parsed channel has trackSupported
// and trackExists set.
QJsonObject PtzChannel(int number)
{
    return QJsonObject{
        {"number", number},
        {"ptz", true},
        {"streams", QJsonArray{Stream(640, 360, 25, 2048), Stream(352, 288, 15, 512), Stream(176, 144, 10, 128)}},
        {"presets", QJsonArray{QJsonObject{{"id", 1}, {"name", "Gate"}}, QJsonObject{{"id", 2}, {"name", "Door"}}}},
        {"cruises",
         QJsonArray{QJsonObject{{"id", 1},
                                {"name", "Round"},
                                {"points", QJsonArray{QJsonObject{{"preset", 1}, {"dwell", 5}, {"speed", 2}},
                                                      QJsonObject{{"preset", 2}, {"dwell", 5}, {"speed", 2}}}}}}},
        {"track", "Track1"},
        {"records", StandardRecords()}};
}

// Eight channels: channel 1 has a larger first stream, channel 2 a periodic motion alarm, channel
// 7 is offline, and channel 8 is a PTZ channel. The switch lists hold two named entries plus one
// per channel. lan sets whether the device is discoverable.
QJsonObject RecorderDevice(const QString& key, const QString& address, const QString& password, bool lan)
{
    QJsonArray channels;
    for (int n = 1; n <= 8; ++n) {
        QJsonObject ch{{"number", n}, {"records", StandardRecords()}};
        if (n == 1) {
            ch.insert("streams",
                      QJsonArray{Stream(1920, 1088, 10, 4096), Stream(352, 288, 15, 512), Stream(176, 144, 10, 128)});
        } else {
            ch.insert("streams",
                      QJsonArray{Stream(640, 360, 25, 2048), Stream(352, 288, 15, 512), Stream(176, 144, 10, 128)});
        }
        if (n == 2) {
            ch.insert("alarms", QJsonArray{QJsonObject{{"type", VODREL_ALARM_MOTION}, {"every", 900}, {"after", 120}}});
        }
        if (n == 7) {
            ch.insert("status", VODREL_CHANNEL_OFFLINE);
        }
        if (n == 8) {
            // Replaces the whole object built above, so channel 8 takes the PTZ channel's streams
            // and records instead.
            ch = PtzChannel(8);
        }
        channels.append(ch);
    }
    QJsonArray switchIn{"Input 1", "Input 2"};
    QJsonArray switchOut{"Relay 1", "Siren"};
    for (int n = 1; n <= 8; ++n) {
        switchIn.append(QString("AlarmIn_D%1_1").arg(n));
        switchOut.append(QString("AlarmOut_D%1_1").arg(n));
    }
    return QJsonObject{
        {"key", key},
        {"address", address},
        {"port", 80},
        {"kind", VODREL_DEVKIND_NVR},
        {"model", "VR-3208@8CH-4K"},
        {"class", "NVR"},
        {"discoverable", lan},
        {"users", DefaultUsers(password)},
        {"zone_index", 14},
        {"switch_in", switchIn},
        {"switch_out", switchOut},
        {"disks", QJsonArray{QJsonObject{{"id", 1}, {"total", 953869}, {"free", 402113}, {"status", 3}},
                             QJsonObject{{"id", 2}, {"total", 1907729}, {"free", 1907729}, {"status", 4}}}},
        {"channels", channels}};
}

// A single-channel camera. The PTZ kind gets the PTZ channel; any other kind gets a plain channel
// with the standard records.
QJsonObject CameraDevice(const QString& key, const QString& address, int kind, const QString& password, bool lan)
{
    QJsonObject ch = kind == VODREL_DEVKIND_PTZ_IPC
                         ? PtzChannel(1)
                         : QJsonObject{{"number", 1},
                                       {"streams", QJsonArray{Stream(640, 360, 25, 2048), Stream(352, 288, 15, 512),
                                                              Stream(176, 144, 10, 128)}},
                                       {"records", StandardRecords()}};
    return QJsonObject{{"key", key},
                       {"address", address},
                       {"port", 80},
                       {"kind", kind},
                       {"model", kind == VODREL_DEVKIND_PTZ_IPC ? "VP-430@PTZ" : "VC-220@IPC"},
                       {"class", "IPC"},
                       {"discoverable", lan},
                       {"users", DefaultUsers(password)},
                       {"switch_in", QJsonArray{"AlarmIn_D1_1"}},
                       {"switch_out", QJsonArray{"AlarmOut_D1_1"}},
                       {"channels", QJsonArray{ch}}};
}

}  // namespace

// Number 0 stands for the only channel when SingleChannel() holds; otherwise channels are matched
// by number. The pointer points into the channels vector and stays valid only while that vector is
// not resized.
Channel* Device::FindChannel(int number)
{
    if (number == 0 && SingleChannel()) {
        return &channels.front();
    }
    for (Channel& ch : channels) {
        if (ch.number == number) {
            return &ch;
        }
    }
    return nullptr;
}

const User* Device::FindUser(const std::string& name) const
{
    for (const User& u : users) {
        if (u.name == name) {
            return &u;
        }
    }
    return nullptr;
}

// Linear search by key; returns nullptr when no device has it.
std::shared_ptr<Device> SimSet::FindDevice(const std::string& key) const
{
    for (const auto& d : devices) {
        if (d->key == key) {
            return d;
        }
    }
    return nullptr;
}

bool ParseIpv4(const std::string& text, unsigned int& value)
{
    unsigned int parts[4];
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') {
            return false;
        }
        unsigned int part = 0;
        size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            part = part * 10 + static_cast<unsigned int>(text[pos] - '0');
            ++pos;
            // Checking inside the loop stops at a fourth digit or a value over 255, so part never
            // grows large.
            if (++digits > 3 || part > 255) {
                return false;
            }
        }
        parts[i] = part;
        if (i < 3) {
            if (pos >= text.size() || text[pos] != '.') {
                return false;
            }
            ++pos;
        }
    }
    if (pos != text.size()) {
        return false;
    }
    value = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
    return true;
}

bool IsLoopbackV4(const std::string& address)
{
    unsigned int ip = 0;
    return ParseIpv4(address, ip) && (ip >> 24) == 127;
}

// Lower-case hex of the MD5 digest, 32 characters.
QByteArray Md5Hex(const std::string& text)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toHex();
}

// Returns the zone's offset in minutes, or kNoZone for an index outside 0..33. For example, index
// 8 holds -450, which is -4.5 hours or -270 minutes; the cast truncates toward zero.
int ZoneBiasMinutes(int zoneIndex)
{
    // Service zone codes by index: whole hours as themselves, others in hundredths of an hour.
    static const int kCodes[34] = {-12, -11, -10, -9,  -8, -7,  -6,  -5, -450, -4, -350, -3, -2,  -1, 0,  1,  2,
                                   3,   350, 4,   450, 5,  550, 575, 6,  650,  7,  8,    9,  950, 10, 11, 12, 13};
    if (zoneIndex < 0 || zoneIndex >= 34) {
        return kNoZone;
    }
    const int code = kCodes[zoneIndex];
    // Every hundredths code has a magnitude of 350 or more, so this range tells the two forms
    // apart.
    if (code >= -12 && code <= 13) {
        return code * 60;
    }
    return static_cast<int>(code / 100.0 * 60);
}

// Reads the top-level settings, then the devices, the cloud section and the faults, in that order.
// The cloud must follow the devices because it looks them up by key. Each key, and each pair of
// address and port, must be unique. On failure, error is set and out is untouched; on success, the
// raw text is kept in json.
bool ParseSimulation(const QByteArray& text, SimSet& out, std::string& error)
{
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &pe);
    if (pe.error != QJsonParseError::NoError) {
        error = "not valid JSON at offset " + std::to_string(pe.offset) + ": " + pe.errorString().toStdString();
        return false;
    }
    if (!doc.isObject()) {
        error = "the simulation must be a JSON object";
        return false;
    }
    const QJsonObject root = doc.object();
    SimSet set;
    try {
        set.trace = BoolIn(root, "trace", false, "simulation");
        set.downloadSpeed = IntIn(root, "download_speed", 16, 1, 10000, "simulation");
        set.mediaThreads = IntIn(root, "media_threads", 0, 0, 64, "simulation");
        const QJsonArray devices = ArrayIn(root, "devices", "simulation");
        if (devices.size() > kMaxDevices) {
            Refuse("simulation", "at most 256 devices");
        }
        std::set<std::string> keys;
        std::set<std::pair<std::string, int>> endpoints;
        for (int i = 0; i < devices.size(); ++i) {
            auto d = std::make_shared<Device>();
            ParseDevice(ObjectAt(devices, i, "devices"), *d, i);
            if (!keys.insert(d->key).second) {
                Refuse("device " + d->key, "the key appears twice");
            }
            if (!endpoints.insert({d->address, d->port}).second) {
                Refuse("device " + d->key, "another device has the same address and port");
            }
            set.devices.push_back(d);
        }
        const QJsonValue cloud = root.value(QLatin1String("cloud"));
        if (cloud.isObject()) {
            ParseCloud(cloud.toObject(), set);
        } else if (!cloud.isUndefined() && !cloud.isNull()) {
            Refuse("simulation", "\"cloud\" must be an object");
        }
        ParseFaults(root, set);
    } catch (const ParseError& e) {
        error = e.text;
        return false;
    }
    set.json = text;
    out = std::move(set);
    return true;
}

// Seven devices on separate 127.0.10.x addresses, all using the default password: a recorder, a
// camera, a PTZ camera, a decoder, an offline camera, and two devices that are not discoverable
// and belong to the cloud account.
QByteArray DefaultSimulationText()
{
    const QString pw = QString::fromStdString(DefaultPassword());
    QJsonArray devices{
        RecorderDevice("nvr1", "127.0.10.10", pw, true),
        CameraDevice("ipc1", "127.0.10.20", VODREL_DEVKIND_IPC, pw, true),
        CameraDevice("ptz1", "127.0.10.21", VODREL_DEVKIND_PTZ_IPC, pw, true),
    };
    // A decoder: a kind the service does not take.
    QJsonObject decoder = CameraDevice("dec1", "127.0.10.30", 7, pw, true);
    decoder.insert("model", "VD-4000@DEC");
    decoder.insert("class", "DC");
    devices.append(decoder);
    QJsonObject offline = CameraDevice("off1", "127.0.10.40", VODREL_DEVKIND_IPC, pw, true);
    offline.insert("online", false);
    devices.append(offline);
    // The devices of the cloud account: copies of the recorder and of a camera, not on the LAN.
    devices.append(RecorderDevice("cloud-nvr1", "127.0.10.50", pw, false));
    devices.append(CameraDevice("cloud-ipc1", "127.0.10.51", VODREL_DEVKIND_IPC, pw, false));

    const QJsonObject cloud{
        {"accounts", QJsonArray{QJsonObject{{"user", "demo"}, {"password", pw}}}},
        {"devices", QJsonArray{QJsonObject{{"name", "VS-NVR-0001"}, {"password", pw}, {"device", "cloud-nvr1"}},
                               QJsonObject{{"name", "VS-IPC-0001"}, {"password", pw}, {"device", "cloud-ipc1"}}}}};
    const QJsonObject root{{"devices", devices}, {"cloud", cloud}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// A non-empty VYM_APP_DIR wins, made absolute and cleaned. Otherwise the application folder is
// used when a QCoreApplication exists, since applicationDirPath needs one, and failing that the
// current folder.
QString ProgramFolder()
{
    const QString overridden = qEnvironmentVariable("VYM_APP_DIR");
    if (!overridden.isEmpty()) {
        return QDir::cleanPath(QDir(overridden).absolutePath());
    }
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    return QDir::currentPath();
}

// The path comes from VYM_VODREL_SIM, or else from vodrelsim.json beside the program if that file
// exists. A readable file is returned as read, at most 16 MiB of it. An unreadable file, or no
// path at all, gives the built-in text, and origin records which source was used.
QByteArray StartupSimulationText(QString& origin)
{
    QString path = qEnvironmentVariable("VYM_VODREL_SIM");
    if (path.isEmpty()) {
        const QString beside = ProgramFolder() + "/vodrelsim.json";
        if (QFileInfo::exists(beside)) {
            path = beside;
        }
    }
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            origin = path;
            // A simulation is small; anything beyond 16 MiB is not one.
            return file.read(16 * 1024 * 1024);
        }
        origin = "built-in (cannot read " + path + ")";
        return DefaultSimulationText();
    }
    origin = "built-in";
    return DefaultSimulationText();
}

}  // namespace vsim
