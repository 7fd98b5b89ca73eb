#pragma once

#include "common/common_export.h"
#include "common/common_properties.h"

#include <atomic>
#include <mutex>
#include <string>

// The service settings of "Config.xml" in the program folder: one text value per key, kept in
// memory and written back on request. "SysPassWord" and "SMTPPsw" are stored scrambled and handed
// out in plain text. Every item operation and the save run under one lock, so the store may be
// used from any thread.
class VYM_SVC_EXPORT CSysConfig
{
public:
    // The one store, created on first use on any thread: loads the file, completes and converts
    // it and writes it back. Null only when it cannot be created.
    static CSysConfig* GetInstance();
    // The password the discovery observer gives a found device it adds (stored scrambled; by
    // default the cloud's device user name).
    static constexpr const char* kDiscoveryPasswordKey = "DiscoveryDevPassword";
    // The device user of a cloud device's record until the account's list names one.
    static constexpr const char* kDefaultDevUser = "qorvu";
    // Destroys the store without saving it.
    void ExitInstance() const;
    // Forgets the store so that the next GetInstance loads the file again (tests only: callers
    // must hold no pointer to it).
    static void ReleaseInstance();

    // The stored text; a missing key leaves value as it was and logs. Passwords come out plain.
    void GetSysConfigItem(const char* key, std::string& value);
    // The stored text read as atoi reads it; 0 for a missing key.
    int GetSysConfigItem(const char* key);
    // Changes the value in memory only. 0 changed or unchanged, 2 for a null key or a password
    // the scrambler cannot take (over 127 bytes), which leaves the old value in place.
    int SetSysConfigItem(const char* key, const char* value);
    int SetSysConfigItem(const char* key, int value);
    // Writes every key to the file: 0, or 6 when it cannot be written (memory keeps the values).
    int SaveSysConfig();

    // The factory default of a key; empty (int form 0) for a key without one.
    void GetSysConfigItemDefault(const char* key, std::string& value) const;
    int GetSysConfigItemDefault(const char* key) const;

    // Start-up check: every key the service relies on is present, old language and audio codes
    // are converted and the shipped alarm sounds are moved into "AlarmSound/".
    void CheckCfg();
    void CheckCfgItem(const char* key);
    // Creates every folder level of the path up to its last "/".
    void CreateMultipleDirectory(const char* path) const;

    // True when the text can be stored in a password key.
    static bool CanStorePassword(const std::string& plain);

    // The rename that sets an unreadable file aside: true when it was moved. SetRenameFunction
    // replaces it (nullptr restores the system's) and returns the one it replaced; tests only.
    typedef bool (*RenameFn)(const std::string& from, const std::string& to);
    static RenameFn SetRenameFunction(RenameFn rename);

    CSysConfig(const CSysConfig&) = delete;
    CSysConfig& operator=(const CSysConfig&) = delete;

private:
    CSysConfig();
    ~CSysConfig();

    // The file exists but cannot be loaded: keep it under another name before defaults replace
    // it. False when it could not be moved (it is then never overwritten).
    bool KeepUnreadableFile();
    void MoveAlarmSound(const char* fileName) const;

    CProperties m_oProperties;
    std::string m_strFileName;
    bool m_bSaveRefused = false;    // an unreadable file that could not be set aside
    std::recursive_mutex m_oMutex;  // a standard mutex, so that race checkers see it

    static std::atomic<CSysConfig*> sm_pInstance;
    static std::atomic<RenameFn> sm_pRename;
    static std::mutex sm_oInstanceMutex;
};
