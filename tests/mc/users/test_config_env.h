#pragma once

#include "common/common_properties.h"
#include "mc/users/mc_customized.h"
#include "mc/db/mc_manager.h"
#include "mc/users/mc_sysconfig.h"
#include "support/vym_test_env.h"

#include <QDir>
#include <QFile>

#include <map>
#include <string>

// A fresh program folder whose settings store and product customisation are read anew by the
// first use in each test.
class ConfigTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        CDbDriverManager::ReleaseConnection();
        CSysConfig::ReleaseInstance();
        CCustomizedProduct::ReleaseInstance();
    }

    void TearDown() override
    {
        CSysConfig::ReleaseInstance();
        CCustomizedProduct::ReleaseInstance();
        // A failed save writes its log row, which opens this folder's database.
        CDbDriverManager::ReleaseConnection();
        AppDirTest::TearDown();
    }

    // Starts the program again in the same folder: the next store reads the files afresh.
    static CSysConfig* Restart()
    {
        CSysConfig::ReleaseInstance();
        CCustomizedProduct::ReleaseInstance();
        return CSysConfig::GetInstance();
    }

    void WriteFile(const QString& relative, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(AppPath(relative)).absolutePath());
        QFile file(AppPath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // A "Config.xml" holding exactly these keys.
    void WriteConfig(const std::map<std::string, std::string>& keys) const
    {
        CProperties file;
        file.Load(AppPath("Config.xml").toUtf8().constData());
        for (const auto& key : keys) {
            file.SetProperty(key.first, key.second);
        }
        ASSERT_EQ(file.Save(), 1);
    }

    // The keys of "Config.xml" as a load reads them (empty values are absent).
    std::map<std::string, std::string> ReadConfig() const
    {
        std::map<std::string, std::string> keys;
        CProperties file;
        if (file.Load(AppPath("Config.xml").toUtf8().constData()) == 0) {
            return keys;
        }
        std::list<std::string> names;
        file.GetPropertyNames(names);
        for (const std::string& name : names) {
            file.GetProperty(name, keys[name]);
        }
        return keys;
    }

    // Program folder with a trailing "/", as the store builds its defaults.
    std::string Dir() const { return QDir(m_oAppDir.path()).absolutePath().toStdString() + "/"; }

    QStringList Entries(const QString& folder, const QString& pattern) const
    {
        return QDir(AppPath(folder)).entryList(QStringList() << pattern, QDir::AllEntries | QDir::NoDotAndDotDot);
    }
};
