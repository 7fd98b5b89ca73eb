// Simulated devices: what the simulation file describes, and the built-in set.
#pragma once

#include "vodrel_sdk.h"
#include "vodrel_sim.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vsim {

struct StreamShape {
    int width = 352;
    int height = 288;
    int fps = 25;
    int kbps = 1024;
    int format = VODREL_ENCODE_H264;
    int pad = -1;  // extra bytes per row; -1: the default rule
};

// Periodic recordings relative to "now": a file of len seconds every `every` seconds, over `days`.
struct RecordRule {
    int event = 1;
    int every = 3600;
    int len = 3600;
    int days = 3;
    int offset = 0;
};

// One explicit recording; relative items count in seconds from "now" (negative: the past).
struct RecordItem {
    long long begin = 0;
    long long end = 0;
    int event = 1;
    bool relative = false;
};

struct AlarmPlan {
    int type = VODREL_ALARM_MOTION;
    int every = 0;  // seconds; 0 raises it once
    int after = 0;  // seconds after the simulation is loaded
    std::string switchName;
};

struct Cruise {
    int id = 0;
    std::string name;
    std::vector<tagVODRELCruisePoint> points;
};

struct WeekPlan {
    tagVODRELPlanWeek plan;
    int status = 0;
};

struct Channel {
    int number = 1;
    int status = VODREL_CHANNEL_ONLINE;
    bool ptz = false;
    bool audio = true;
    int lossPer10000 = 0;
    std::string name;
    std::vector<StreamShape> streams;
    std::map<int, std::string> presets;
    std::map<int, Cruise> cruises;
    bool trackSupported = false;
    bool trackExists = false;
    std::string trackName;
    std::vector<unsigned char> motion;  // 868 bytes
    std::vector<RecordRule> rules;
    std::vector<RecordItem> items;
    std::vector<AlarmPlan> alarms;
    std::map<int, WeekPlan> weekPlans;
    VSIM_PtzState ptzState{};
};

struct User {
    std::string name;
    std::string password;
    bool admin = true;
};

struct Disk {
    int id = 1;
    int total = 0;
    int free = 0;
    int status = 3;
};

struct Device {
    int index = 0;
    std::string key;
    std::string address;
    std::vector<std::string> aliases;
    int port = 80;
    int httpPort = 80;
    int kind = VODREL_DEVKIND_IPC;
    std::vector<User> users;
    std::string model;
    std::string serial;
    std::string version;
    std::string mac;
    std::string deviceClass;
    std::string gateway;
    std::string mask;
    int zoneIndex = 14;
    long long timeOffsetSec = 0;
    bool ntpOn = false;
    std::string ntpServer;
    int maxLogins = 32;
    int maxStreams = 64;
    int rebootSecs = 5;
    bool online = true;
    bool discoverable = true;
    bool slow = false;
    int loginDelayMs = 0;
    std::vector<std::string> switchIn;
    std::vector<std::string> switchOut;
    std::map<std::string, int> switchOutState;
    std::vector<Disk> disks;
    std::vector<Channel> channels;
    long long offlineUntilMs = 0;  // a reboot keeps the device away until then

    bool SingleChannel() const { return channels.size() == 1 && kind != VODREL_DEVKIND_NVR; }
    // Channel by number; single-channel devices also take 0 for their one channel.
    Channel* FindChannel(int number);
    const User* FindUser(const std::string& name) const;
};

struct CloudAccount {
    std::string user;
    std::string md5;  // lower-case hex digest of the password
};

struct CloudDevice {
    std::string name;
    std::string password;
    std::string regCode;
    std::string deviceKey;  // the simulated device it reaches
    std::string account;    // empty: every account
    int kind = -1;          // -1: the device's own kind
    bool online = true;
};

struct FaultRule {
    std::string function;
    std::string device;
    long long handle = 0;
    int error = 0;
    int count = -1;
    int delayMs = 0;
    int after = 0;
    int seen = 0;
};

struct SimSet {
    std::vector<std::shared_ptr<Device>> devices;
    std::vector<CloudAccount> accounts;
    std::vector<CloudDevice> cloudDevices;
    std::vector<FaultRule> faults;
    bool trace = false;
    int downloadSpeed = 16;
    int mediaThreads = 0;  // 0: min(8, cores)
    QByteArray json;       // the text the set was read from

    std::shared_ptr<Device> FindDevice(const std::string& key) const;
};

// Reads a simulation; false with a reason when the text is not a valid simulation.
bool ParseSimulation(const QByteArray& text, SimSet& out, std::string& error);
// The built-in demo and test set.
QByteArray DefaultSimulationText();
// The program folder as the service works it out: VYM_APP_DIR, else the executable's folder.
QString ProgramFolder();
// The simulation to load at start-up: VYM_VODREL_SIM, else "vodrelsim.json" in the program folder,
// else the built-in set. `origin` says which.
QByteArray StartupSimulationText(QString& origin);

bool IsLoopbackV4(const std::string& address);
// Dotted IPv4 to a host-order number; false when the text is not one.
bool ParseIpv4(const std::string& text, unsigned int& value);
QByteArray Md5Hex(const std::string& text);

// Time-zone index 0..33 to minutes east of UTC; kNoZone for an index outside the table.
constexpr int kNoZone = -100000;
int ZoneBiasMinutes(int zoneIndex);

}  // namespace vsim
