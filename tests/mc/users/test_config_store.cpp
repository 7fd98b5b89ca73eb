/*
 * Tests the settings store CSysConfig directly. The checks cover first-start defaults written to
 * Config.xml with mode 0600, typed items kept through the file, scrambled passwords and the
 * refusal of 128-byte ones, and defaults of single keys. They also cover language and audio codes
 * migrated over two starts, unreadable files kept aside, failed saves, the alarm sounds moved
 * once, nested directory creation, and concurrent access. Values are written or the file is shaped
 * first, then read through the store returned by Restart, so the checks show what the file
 * carries.
 */
#include "test_config_env.h"

#include "util/api_util.h"

#include <thread>
#include <vector>

namespace {

// Each of these keys must appear as an element of the file written on first start.
const char* const kCheckedKeys[] = {
    "RecordFmt",      "DownloadFmt",      "SnatchFmt",      "AlarmKeepTime",  "OpLogKeepTime",  "OpenAlarm",
    "AlarmDuration",  "RenderMode",       "VideoProto",     "Fluency",        "AutoReg",        "LoginUsername",
    "LoginPassword",  "RecordPath",       "DownloadPath",   "SnatchPath",     "AlarmRecordDur", "EnableDHCP",
    "DHCPStart",      "DHCPEnd",          "DHCPMask",       "DHCPRouter",     "DHCPRent",       "AutoSyncTime",
    "SyncTime",       "SerialPort",       "SerialByteSize", "SerialBaudRate", "PtzProtocol",    "AudioSampleRate",
    "AudioEncodeFmt", "SMTPServer",       "SMTPPort",       "EnableSSL",      "SMTPAuth",       "SMTPUser",
    "SMTPPsw",        "MailSender",       "MailReceiver1",  "MailReceiver2",  "MailReceiver3",  "AutoLoginSys",
    "SysUserName",    "SysPassWord",      "FileSavePath",   "AlarmSoundFile", "AlarmInputFile", "DeviceOffLineFile",
    "MaskDetectFile", "MotionDetectFile", "OtherAlarmFile", "Language",       "StartGPU",       "DiscoveryDevPassword",
};

// The six sounds shipped under res/ that the store moves into AlarmSound/.
const char* const kSounds[] = {"alarm_sound.wav", "alarm_input.wav",   "device_offline.wav",
                               "mask_detect.wav", "motion_detect.wav", "other_alarm.wav"};

}  // namespace

TEST_F(ConfigTest, FirstStartWritesEveryCheckedKeyWithItsDefaultOwnerOnly)
{
    // Without the shipped folders there is no product customisation, and the language stays empty
    // (see WithoutDefaultLanguageTheLanguageStaysEmpty).
    CopyShippedFolders();
    ASSERT_NE(CSysConfig::GetInstance(), nullptr);

    // Every checked key is an element of the file, empty ones as empty elements.
    const QByteArray text = ReadFileBytes(AppPath("Config.xml"));
    for (const char* key : kCheckedKeys) {
        // Both forms are accepted because keys with empty values are written as self-closing
        // elements.
        EXPECT_TRUE(text.contains(QByteArray("<") + key + ">") || text.contains(QByteArray("<") + key + " />")) << key;
    }
    EXPECT_EQ(FileMode(AppPath("Config.xml")), 0600);

    // Password keys are stored scrambled even when empty, so the expected values are produced by
    // Encrypt at run time instead of being written out.
    std::string scrambledEmpty;
    ASSERT_EQ(CCommonUtil::Encrypt("", scrambledEmpty), 0);
    std::string scrambledDiscovery;
    ASSERT_EQ(CCommonUtil::Encrypt("qorvu", scrambledDiscovery), 0);
    const std::string d = Dir();
    const std::map<std::string, std::string> expected = {
        {"RecordFmt", "1"},
        {"DownloadFmt", "1"},
        {"SnatchFmt", "1"},
        {"AlarmKeepTime", "0"},
        {"OpLogKeepTime", "0"},
        {"OpenAlarm", "0"},
        {"AlarmDuration", "5"},
        {"RenderMode", "1"},
        {"VideoProto", "1"},
        {"Fluency", "1"},
        {"AutoReg", "0"},
        {"RecordPath", d + "Record/"},
        {"DownloadPath", d + "Record/"},
        {"SnatchPath", d + "Snap/"},
        {"AlarmRecordDur", "60"},
        {"EnableDHCP", "0"},
        {"DHCPStart", "192.168.0.2"},
        {"DHCPEnd", "192.168.0.254"},
        {"DHCPMask", "255.255.255.0"},
        {"DHCPRouter", "192.168.0.1"},
        {"DHCPRent", "43200"},
        {"AutoSyncTime", "0"},
        {"SyncTime", "480"},
        {"SerialPort", "-1"},
        {"SerialByteSize", "8"},
        {"SerialBaudRate", "9600"},
        {"PtzProtocol", "0"},
        {"AudioSampleRate", "0"},
        {"AudioEncodeFmt", "2"},
        {"SMTPPort", "25"},
        {"EnableSSL", "0"},
        {"SMTPAuth", "0"},
        {"SMTPPsw", scrambledEmpty},
        {"AutoLoginSys", "0"},
        {"SysPassWord", scrambledEmpty},
        {"FileSavePath", d + "File/"},
        {"AlarmSoundFile", d + "AlarmSound/alarm_sound.wav"},
        {"AlarmInputFile", d + "AlarmSound/alarm_input.wav"},
        {"DeviceOffLineFile", d + "AlarmSound/device_offline.wav"},
        {"MaskDetectFile", d + "AlarmSound/mask_detect.wav"},
        {"MotionDetectFile", d + "AlarmSound/motion_detect.wav"},
        {"OtherAlarmFile", d + "AlarmSound/other_alarm.wav"},
        {"Language", "Eng"},
        {"StartGPU", "0"},
        {"DiscoveryDevPassword", scrambledDiscovery},
    };
    // The empty defaults (server, users, receivers, remembered login) are absent after a load;
    // the remember switch and the analysis overlay are not written at all.
    EXPECT_EQ(ReadConfig(), expected);
    EXPECT_FALSE(text.contains("StartIVA"));
    EXPECT_FALSE(text.contains("RememberPassword"));
}

TEST_F(ConfigTest, TypedItemsRoundTripThroughTheFile)
{
    CSysConfig* store = CSysConfig::GetInstance();
    ASSERT_NE(store, nullptr);
    struct Case {
        const char* key;
        std::string written;
        std::string text;  // read back in text form
        int number;        // read back in int form
    };
    // The number column shows how the int read parses text: "12abc" gives 12, "letters" gives 0
    // and "-1" gives -1. The SMTPPsw value checks that & and < survive the XML file.
    const std::vector<Case> cases = {
        {"SyncTime", "7", "7", 7},
        {"SerialPort", "-1", "-1", -1},
        {"FreeKey", "12abc", "12abc", 12},
        {"OtherKey", "letters", "letters", 0},
        {"SMTPServer", "mail.localhost", "mail.localhost", 0},
        {"SMTPPsw", "s3cret & <x>", "s3cret & <x>", 0},
        {"SysPassWord", std::string(127, 'p'), std::string(127, 'p'), 0},
        {"Language", "Eng", "Eng", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store->SetSysConfigItem(c.key, c.written.c_str()), 0) << c.key;
    }
    // A value written through the int overload reads back as the text "7".
    EXPECT_EQ(store->SetSysConfigItem("Number", 7), 0);
    ASSERT_EQ(store->SaveSysConfig(), 0);

    store = Restart();
    for (const Case& c : cases) {
        std::string text;
        store->GetSysConfigItem(c.key, text);
        EXPECT_EQ(text, c.text) << c.key;
        EXPECT_EQ(store->GetSysConfigItem(c.key), c.number) << c.key;
    }
    std::string seven;
    store->GetSysConfigItem("Number", seven);
    EXPECT_EQ(seven, "7");

    // A missing key leaves the caller's text alone and reads as 0.
    std::string untouched = "caller's";
    // Unlike GetSysConfigItemDefault, a read of a missing key does not touch the caller's string.
    store->GetSysConfigItem("NoSuchKey", untouched);
    EXPECT_EQ(untouched, "caller's");
    EXPECT_EQ(store->GetSysConfigItem("NoSuchKey"), 0);
    // A null key is refused with 2.
    EXPECT_EQ(store->SetSysConfigItem(nullptr, "x"), 2);
}

TEST_F(ConfigTest, PasswordsAreStoredScrambledAndTooLongOnesAreRefused)
{
    CSysConfig* store = CSysConfig::GetInstance();
    ASSERT_EQ(store->SetSysConfigItem("SMTPPsw", "mail-secret"), 0);
    ASSERT_EQ(store->SaveSysConfig(), 0);
    const QByteArray saved = ReadFileBytes(AppPath("Config.xml"));
    // Encrypt's output for the same text matches the file, so the scrambling gives the same result
    // each time.
    EXPECT_FALSE(saved.contains("mail-secret"));
    std::string scrambled;
    ASSERT_EQ(CCommonUtil::Encrypt("mail-secret", scrambled), 0);
    EXPECT_EQ(ReadConfig()["SMTPPsw"], scrambled);

    // The same plain text again keeps the stored text as it is.
    EXPECT_EQ(store->SetSysConfigItem("SMTPPsw", "mail-secret"), 0);
    ASSERT_EQ(store->SaveSysConfig(), 0);
    EXPECT_EQ(ReadFileBytes(AppPath("Config.xml")), saved);

    // 128 bytes cannot be scrambled: the old password stays, in memory and in the file.
    for (const char* key : {"SMTPPsw", "SysPassWord"}) {
        std::string before;
        store->GetSysConfigItem(key, before);
        // For both password keys, 128 bytes is refused with 2 and the earlier value stays.
        EXPECT_EQ(store->SetSysConfigItem(key, std::string(128, 'x').c_str()), 2) << key;
        std::string after;
        store->GetSysConfigItem(key, after);
        EXPECT_EQ(after, before) << key;
    }
    ASSERT_EQ(store->SaveSysConfig(), 0);
    EXPECT_EQ(ReadConfig()["SMTPPsw"], scrambled);
}

TEST_F(ConfigTest, DefaultsOfSingleKeys)
{
    CopyShippedFolders();
    const CSysConfig* store = CSysConfig::GetInstance();
    std::string scrambledEmpty;
    ASSERT_EQ(CCommonUtil::Encrypt("", scrambledEmpty), 0);
    const struct {
        const char* key;
        std::string text;
        int number;
    } cases[] = {
        {"SerialPort", "-1", -1},
        {"SyncTime", "480", 480},
        {"Language", "Eng", 0},
        {"SMTPPsw", scrambledEmpty, 0},
        {"SnatchPath", Dir() + "Snap/", 0},
        {"StartIVA", "", 0},
        {"RememberPassword", "", 0},
        {"NoSuchKey", "", 0},
    };
    for (const auto& c : cases) {
        // Unlike GetSysConfigItem, the default lookup overwrites the string even for an unknown
        // key, leaving it empty.
        std::string text = "replaced";
        store->GetSysConfigItemDefault(c.key, text);
        EXPECT_EQ(text, c.text) << c.key;
        EXPECT_EQ(store->GetSysConfigItemDefault(c.key), c.number) << c.key;
    }
}

TEST_F(ConfigTest, LanguageAndAudioCodesAreMigratedOverTwoStarts)
{
    CopyShippedFolders();
    struct Case {
        const char* language;  // nullptr: the key is missing
        const char* audio;
        const char* language1;
        int audio1;  // after the first start
        int audio2;  // after the second start
    };
    // Read from the table: audio code 6 becomes 2 unless the language seen at that start is "Chs".
    // "Chs", "0", "1" and a missing key all become "Eng" on the first start, so for "Chs" the
    // audio changes only on the second start. Code 5 or 1 stays as it is.
    const Case cases[] = {
        {"Chs", "6", "Eng", 6, 2},  // the audio rule still saw "Chs"
        {"Eng", "6", "Eng", 2, 2}, {"1", "6", "Eng", 2, 2},
        {"0", "5", "Eng", 5, 5},   {nullptr, "6", "Eng", 2, 2},  // the product's default language
        {"Fra", "6", "Fra", 2, 2},                               // other codes stay as they are
        {"Chs", "1", "Eng", 1, 1},
    };
    for (const Case& c : cases) {
        QFile::remove(AppPath("Config.xml"));
        // SerialPort 9 checks that loading keeps other keys untouched while the migration runs.
        std::map<std::string, std::string> keys = {{"AudioEncodeFmt", c.audio}, {"SerialPort", "9"}};
        if (c.language != nullptr) {
            keys["Language"] = c.language;
        }
        WriteConfig(keys);
        const std::string label = std::string(c.language != nullptr ? c.language : "<none>") + "/" + c.audio;

        CSysConfig* store = Restart();
        std::string language;
        store->GetSysConfigItem("Language", language);
        EXPECT_EQ(language, c.language1) << label;
        EXPECT_EQ(store->GetSysConfigItem("AudioEncodeFmt"), c.audio1) << label;
        EXPECT_EQ(ReadConfig()["AudioEncodeFmt"], std::to_string(c.audio1)) << label;
        EXPECT_EQ(store->GetSysConfigItem("SerialPort"), 9) << label;  // no range check

        store = Restart();
        EXPECT_EQ(store->GetSysConfigItem("AudioEncodeFmt"), c.audio2) << label;
    }
}

TEST_F(ConfigTest, WithoutDefaultLanguageTheLanguageStaysEmpty)
{
    // This test copies no shipped folders, so the language is written as an empty element and is
    // absent when the file is read back.
    ASSERT_NE(CSysConfig::GetInstance(), nullptr);  // no "res/": no product customisation
    const QByteArray text = ReadFileBytes(AppPath("Config.xml"));
    EXPECT_TRUE(text.contains("<Language />"));
    EXPECT_EQ(ReadConfig().count("Language"), 0u);
}

TEST_F(ConfigTest, AnUnreadableFileIsKeptAsideBeforeDefaultsReplaceIt)
{
    const std::vector<QByteArray> damaged = {"<root><SyncTime>7</Sync", "not xml at all", ""};
    for (const QByteArray& bytes : damaged) {
        // Kept copies from earlier iterations are removed, so exactly one damaged copy is counted
        // per case.
        for (const QString& old : Entries(".", "Config.xml*")) {
            QFile::remove(AppPath(old));
        }
        WriteFile("Config.xml", bytes);

        CSysConfig* store = Restart();
        EXPECT_EQ(store->GetSysConfigItem("SyncTime"), 480) << bytes.constData();
        EXPECT_EQ(ReadConfig()["SyncTime"], "480") << bytes.constData();

        const QStringList kept = Entries(".", "Config.xml.damaged-*");
        ASSERT_EQ(kept.size(), 1) << bytes.constData();
        // The kept name must not end in .cfg, or the import would take it for a staged file.
        EXPECT_FALSE(kept.front().endsWith(".cfg"));
        EXPECT_EQ(ReadFileBytes(AppPath(kept.front())), bytes);
    }

    // A file that loads is not set aside.
    Restart();
    EXPECT_EQ(Entries(".", "Config.xml.damaged-*").size(), 1);
}

TEST_F(ConfigTest, AnUnreadableFileThatCannotBeKeptAsideIsNeverOverwritten)
{
    const QByteArray damaged = "<root><SyncTime>7</Sync";
    WriteFile("Config.xml", damaged);
    const CSysConfig::RenameFn previous =
        CSysConfig::SetRenameFunction([](const std::string&, const std::string&) { return false; });
    CSysConfig* store = Restart();
    CSysConfig::SetRenameFunction(previous);

    // Defaults serve in memory; no save reaches the file, whatever changes.
    EXPECT_EQ(store->GetSysConfigItem("SyncTime"), 480);
    // Saves return 6 both before and after a change, but the change itself is still held in
    // memory.
    EXPECT_EQ(store->SaveSysConfig(), 6);
    ASSERT_EQ(store->SetSysConfigItem("SyncTime", 9), 0);
    EXPECT_EQ(store->SaveSysConfig(), 6);
    EXPECT_EQ(store->GetSysConfigItem("SyncTime"), 9);
    EXPECT_EQ(ReadFileBytes(AppPath("Config.xml")), damaged);
    // No kept copy or partial file appears next to the damaged one.
    EXPECT_EQ(Entries(".", "Config.xml*"), QStringList{"Config.xml"});
}

TEST_F(ConfigTest, AFailedSaveKeepsTheValuesInMemoryForTheNextSave)
{
    CSysConfig* store = CSysConfig::GetInstance();
    // The value is set before saving is blocked, so the failed save has something to lose.
    ASSERT_EQ(store->SetSysConfigItem("SyncTime", 15), 0);
    // A folder in the file's place cannot be replaced by the save.
    ASSERT_TRUE(QFile::remove(AppPath("Config.xml")));
    ASSERT_TRUE(QDir().mkdir(AppPath("Config.xml")));
    EXPECT_EQ(store->SaveSysConfig(), 6);
    EXPECT_EQ(store->GetSysConfigItem("SyncTime"), 15);

    ASSERT_TRUE(QDir().rmdir(AppPath("Config.xml")));
    EXPECT_EQ(store->SaveSysConfig(), 0);
    EXPECT_EQ(ReadConfig()["SyncTime"], "15");
}

TEST_F(ConfigTest, AlarmSoundsMoveIntoTheirFolderOnce)
{
    CopyShippedFolders();
    for (const char* sound : kSounds) {
        ASSERT_TRUE(QFile::exists(AppPath(QString("res/") + sound))) << sound;
    }
    const QByteArray shipped = ReadFileBytes(AppPath("res/alarm_sound.wav"));

    // Creating the store moves each sound from res/ into AlarmSound/, keeping its bytes.
    CSysConfig* store = CSysConfig::GetInstance();
    for (const char* sound : kSounds) {
        EXPECT_TRUE(QFile::exists(AppPath(QString("AlarmSound/") + sound))) << sound;
        EXPECT_FALSE(QFile::exists(AppPath(QString("res/") + sound))) << sound;
    }
    EXPECT_EQ(ReadFileBytes(AppPath("AlarmSound/alarm_sound.wav")), shipped);
    // The keys point at the moved files.
    std::string path;
    store->GetSysConfigItem("MotionDetectFile", path);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));

    // A target that exists already is kept; the shipped copy stays where it is.
    WriteFile("AlarmSound/alarm_input.wav", "operator's own sound");
    WriteFile("res/alarm_input.wav", "shipped again");
    // On a second start, a sound that already exists in AlarmSound/ is not overwritten, and the
    // shipped copy stays in res/.
    Restart();
    EXPECT_EQ(ReadFileBytes(AppPath("AlarmSound/alarm_input.wav")), QByteArray("operator's own sound"));
    EXPECT_EQ(ReadFileBytes(AppPath("res/alarm_input.wav")), QByteArray("shipped again"));
}

TEST_F(ConfigTest, CreateMultipleDirectoryMakesEveryLevelBeforeTheLastSlash)
{
    const CSysConfig* store = CSysConfig::GetInstance();
    const QString previous = QDir::currentPath();
    // Relative paths resolve against the current directory, so it is switched to the program
    // folder and restored before the checks.
    ASSERT_TRUE(QDir::setCurrent(m_oAppDir.path()));
    store->CreateMultipleDirectory("single");
    // Only the levels before the last slash are made: "single" gives nothing, and "one/two/three"
    // gives one/two. A trailing slash makes the last level too.
    store->CreateMultipleDirectory("one/two/three");
    QDir::setCurrent(previous);
    EXPECT_FALSE(QFileInfo::exists(AppPath("single")));
    EXPECT_TRUE(QFileInfo(AppPath("one/two")).isDir());
    EXPECT_FALSE(QFileInfo::exists(AppPath("one/two/three")));

    store->CreateMultipleDirectory((Dir() + "abs/deeper/").c_str());
    EXPECT_TRUE(QFileInfo(AppPath("abs/deeper")).isDir());
}

TEST_F(ConfigTest, ConcurrentCreationAndItemsAreSerialised)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    std::vector<CSysConfig*> stores(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        // Each of the 8 threads gets the instance itself and writes its own key 200 times, while
        // all of them write, read and sometimes save the shared SMTPPsw.
        threads.emplace_back([thread, &stores] {
            CSysConfig* store = CSysConfig::GetInstance();
            stores[thread] = store;
            const std::string key = "Worker" + std::to_string(thread);
            for (int round = 0; round < kRounds; ++round) {
                store->SetSysConfigItem(key.c_str(), round);
                store->SetSysConfigItem("SMTPPsw", ("pw" + std::to_string(round)).c_str());
                std::string password;
                store->GetSysConfigItem("SMTPPsw", password);
                if (round % 50 == 0) {
                    store->SaveSysConfig();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (CSysConfig* store : stores) {
        // Concurrent first calls must yield one store.
        EXPECT_EQ(store, stores.front());
    }

    ASSERT_EQ(CSysConfig::GetInstance()->SaveSysConfig(), 0);
    CSysConfig* store = Restart();
    for (int thread = 0; thread < kThreads; ++thread) {
        // The final save after the joins must hold each worker's last round, 199.
        EXPECT_EQ(store->GetSysConfigItem(("Worker" + std::to_string(thread)).c_str()), kRounds - 1);
    }
    std::string password;
    store->GetSysConfigItem("SMTPPsw", password);
    // The password that wins depends on thread order, so only the "pw" prefix is checked, which
    // shows that no value came back garbled.
    EXPECT_EQ(password.rfind("pw", 0), 0u);
}
