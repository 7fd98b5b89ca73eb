// The one store of the logins offered when devices are added.

#include "gui/common/gui_settings.h"
#include "gui/common/dev_login_store.h"
#include "support/vym_test_env.h"
#include "util/api_util.h"

#include <QDir>
#include <QSettings>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// Tests DevLoginStore, which keeps one username and scrambled password per device kind in the
// app's config.ini. RawValue and WriteRaw read and write that file directly through QSettings,
// bypassing the store, so the tests can inspect what is on disk and plant values the store did not
// write.
class DevLoginStoreTest : public AppDirTest
{
protected:
    QString ConfigPath() const { return AppPath(QStringLiteral("config.ini")); }

    QString RawValue(const QString& key) const
    {
        QSettings raw(ConfigPath(), QSettings::IniFormat);
        return raw.value(key).toString();
    }

    void WriteRaw(const QString& key, const QString& value) const
    {
        QSettings raw(ConfigPath(), QSettings::IniFormat);
        raw.setValue(key, value);
    }
};

TEST_F(DevLoginStoreTest, KeepsEachKindScrambledAndOwnerOnly)
{
    DevLoginStore::Login none;
    // Loading before anything is saved succeeds with an empty user and password.
    ASSERT_EQ(DevLoginStore::Load(DevLoginStore::kEncoder, none), DevLoginStore::kOk);
    EXPECT_TRUE(none.user.isEmpty());
    EXPECT_TRUE(none.password.isEmpty());

    // Each kind saves under its own group with User and Password keys. The password value on disk
    // is never empty, even for an empty password. When non-empty, it differs from the clear text,
    // which appears nowhere in the file's bytes. Each kind also loads back exactly what was saved.
    const struct {
        int kind;
        const char* group;
        QString user;
        QString password;
    } cases[] = {
        {DevLoginStore::kEncoder, "EncoderUserInfo", QStringLiteral("admin"), QStringLiteral("Cam-pass 42")},
        {DevLoginStore::kDecoder, "DecoderUserInfo", QStringLiteral("wall"),
         QString::fromUtf8("Mot-de-passe-\xc3\xa9")},
        // An empty password is kept as such.
        {DevLoginStore::kEncoder, "EncoderUserInfo", QStringLiteral("second"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group + std::string(" ") + c.user.toStdString());
        ASSERT_EQ(DevLoginStore::Save(c.kind, {c.user, c.password}), DevLoginStore::kOk);
        const QString group = QString::fromLatin1(c.group);
        EXPECT_EQ(DevLoginStore::GroupName(c.kind), group);
        EXPECT_EQ(RawValue(group + QStringLiteral("/User")), c.user);
        const QString stored = RawValue(group + QStringLiteral("/Password"));
        EXPECT_FALSE(stored.isEmpty());
        if (!c.password.isEmpty()) {
            EXPECT_NE(stored, c.password);
            EXPECT_FALSE(ReadFileBytes(ConfigPath()).contains(c.password.toUtf8()));
        }
        DevLoginStore::Login back;
        ASSERT_EQ(DevLoginStore::Load(c.kind, back), DevLoginStore::kOk);
        EXPECT_EQ(back.user, c.user);
        EXPECT_EQ(back.password, c.password);
        EXPECT_EQ(FileMode(ConfigPath()), 0600);
    }
    // The kinds do not share their login.
    DevLoginStore::Login decoder;
    // The decoder login saved in the second case survives the later encoder save.
    DevLoginStore::Load(DevLoginStore::kDecoder, decoder);
    EXPECT_EQ(decoder.user, QStringLiteral("wall"));

    DevLoginStore::Login unknown;
    // 7 is not a known kind, so both calls refuse it with kErrKind.
    EXPECT_EQ(DevLoginStore::Save(7, {QStringLiteral("x"), QStringLiteral("y")}), DevLoginStore::kErrKind);
    EXPECT_EQ(DevLoginStore::Load(7, unknown), DevLoginStore::kErrKind);
}

TEST_F(DevLoginStoreTest, APasswordThatCannotBeKeptOrReadBackIsEmpty)
{
    ASSERT_EQ(DevLoginStore::Save(DevLoginStore::kEncoder, {QStringLiteral("admin"), QStringLiteral("first")}),
              DevLoginStore::kOk);
    // Control characters do not survive the scrambler: the username is kept, the old password goes.
    EXPECT_EQ(DevLoginStore::Save(DevLoginStore::kEncoder, {QStringLiteral("other"), QStringLiteral("tab\there")}),
              DevLoginStore::kPasswordNotKept);
    DevLoginStore::Login login;
    ASSERT_EQ(DevLoginStore::Load(DevLoginStore::kEncoder, login), DevLoginStore::kOk);
    EXPECT_EQ(login.user, QStringLiteral("other"));
    EXPECT_TRUE(login.password.isEmpty());
    EXPECT_FALSE(ReadFileBytes(ConfigPath()).contains("tab"));

    // A plain text left by an older program, or a damaged value, is refused by the scrambler.
    const char* const unreadable[] = {"plain-old", "abc"};
    for (const char* raw : unreadable) {
        SCOPED_TRACE(raw);
        std::string plain;
        // Each raw value is first shown to fail CCommonUtil::Decrypt. Written directly as the
        // stored password, it then loads as an empty password while the load still reports kOk and
        // the user is kept.
        ASSERT_NE(CCommonUtil::Decrypt(raw, plain), 0);
        WriteRaw(QStringLiteral("EncoderUserInfo/Password"), QString::fromUtf8(raw));
        ASSERT_EQ(DevLoginStore::Load(DevLoginStore::kEncoder, login), DevLoginStore::kOk);
        EXPECT_TRUE(login.password.isEmpty());
        EXPECT_EQ(login.user, QStringLiteral("other"));
    }
}

TEST_F(DevLoginStoreTest, AFolderWhereTheFileBelongsIsReported)
{
    // A directory created at config.ini's path makes the file unusable, so Save and Load both
    // report an error. Load then leaves the login's user empty.
    ASSERT_TRUE(QDir().mkpath(ConfigPath()));
    DevLoginStore::Login login;
    EXPECT_NE(DevLoginStore::Save(DevLoginStore::kEncoder, {QStringLiteral("admin"), QStringLiteral("x")}),
              DevLoginStore::kOk);
    EXPECT_NE(DevLoginStore::Load(DevLoginStore::kEncoder, login), DevLoginStore::kOk);
    EXPECT_TRUE(login.user.isEmpty());
}

}  // namespace
