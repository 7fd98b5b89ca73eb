// The settings files of the program folder: one injective user-name encoding, paths that stay in the
// folder, files created owner-only and written whole.

#include "gui/common/gui_settings.h"
#include "support/vym_test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes `m_oAppDir` and `AppPath` from `AppDirTest`; every file below is made in that folder.
class GuiSettingsTest : public AppDirTest
{};

// Read and write for the owner only.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// The six read and write bits for owner, group and others. Masking with it ignores execute bits
// and the separate user bits, so the comparisons below check only these six.
constexpr QFileDevice::Permissions kAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

}  // namespace

// Only '%', path separators, control characters and dots that form "." or ".." are
// percent-encoded. Single inner dots, underscores and non-ASCII letters stay as they are. Because
// '%' itself becomes %25, "%2F" encodes to "%252F" and cannot clash with "/", which encodes to
// "%2F". U+0085 is encoded as its two UTF-8 bytes, %C2%85.
TEST_F(GuiSettingsTest, UserNamesEncodeOneToOneAndStayInTheFolder)
{
    const struct {
        QString name;
        const char* encoded;
    } cases[] = {
        {QStringLiteral("operator_7"), "operator_7"},
        {QStringLiteral("J\u00f6rg"), "J\u00f6rg"},
        {QStringLiteral("\u5f20\u4e09"), "\u5f20\u4e09"},
        {QStringLiteral("a.b"), "a.b"},
        {QStringLiteral("../x"), "%2E%2E%2Fx"},
        {QStringLiteral("a/b"), "a%2Fb"},
        {QStringLiteral("a\\b"), "a%5Cb"},
        {QStringLiteral("."), "%2E"},
        {QStringLiteral(".."), "%2E%2E"},
        {QStringLiteral("a..b"), "a%2E%2Eb"},
        {QStringLiteral("%"), "%25"},
        {QStringLiteral("%2F"), "%252F"},
        {QStringLiteral("a_b"), "a_b"},
        {QStringLiteral("a__b"), "a__b"},
        {QStringLiteral("tab\there"), "tab%09here"},
        {QStringLiteral("c1\u0085"), "c1%C2%85"},
    };
    // Canonical, so the comparison below holds even when the temporary folder is reached through a
    // symlink.
    const QString folder = QDir(m_oAppDir.path()).canonicalPath();
    QSet<QString> groups;
    QSet<QString> files;
    for (const auto& c : cases) {
        // Adds the name to every failure inside this pass of the loop.
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(GuiSettings::EncodeUserName(c.name).toStdString(), c.encoded);

        QString group;
        ASSERT_EQ(GuiSettings::UserGroup(c.name, group), GuiSettings::kOk);
        // A group must not contain '/' or '\\', which would split it into nested groups.
        EXPECT_FALSE(group.contains(QLatin1Char('/')) || group.contains(QLatin1Char('\\')));
        groups.insert(group);

        QString path;
        ASSERT_EQ(GuiSettings::ScreenFilePath(c.name, path), GuiSettings::kOk);
        // Each file is the encoded name plus "_screen.ini", directly in the program folder.
        EXPECT_EQ(path.toStdString(), AppPath(QString::fromUtf8(c.encoded) + "_screen.ini").toStdString());
        // The file's parent folder must resolve to the program folder itself, so a name like
        // "../x" cannot escape it.
        EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath(), folder);
        files.insert(path);

        std::unique_ptr<QSettings> settings;
        ASSERT_EQ(GuiSettings::OpenScreenFile(c.name, settings), GuiSettings::kOk);
        settings->setValue(QStringLiteral("screen0/layout"), 4);
        // The write above happens only through `Close`; the file must exist afterwards.
        ASSERT_EQ(GuiSettings::Close(settings), GuiSettings::kOk);
        EXPECT_TRUE(QFileInfo(path).isFile());
    }
    // All 16 names give distinct groups and distinct files, so no two users share settings.
    EXPECT_EQ(groups.size(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(files.size(), static_cast<int>(std::size(cases)));
    // Every file written is one of ours, directly in the folder.
    const QStringList written = QDir(m_oAppDir.path()).entryList(QDir::Files);
    EXPECT_EQ(written.size(), static_cast<int>(std::size(cases)));

    QString unused;
    // An empty name is refused with `kErrNoUser`.
    EXPECT_EQ(GuiSettings::UserGroup(QString(), unused), GuiSettings::kErrNoUser);
    EXPECT_EQ(GuiSettings::ScreenFilePath(QString(), unused), GuiSettings::kErrNoUser);
    // A name of 250 characters is refused with `kErrNameTooLong`.
    EXPECT_EQ(GuiSettings::ScreenFilePath(QString(250, QLatin1Char('n')), unused), GuiSettings::kErrNameTooLong);
}

// An older config.ini that everyone may read and write must come out owner-only, keeping its other
// groups beside the new value. A new screen file must be owner-only both while open and after
// closing.
TEST_F(GuiSettingsTest, FilesAreOwnerOnlyAndKeepOtherGroups)
{
    // An older file readable by everyone becomes owner-only when opened.
    const QString config = AppPath(QStringLiteral("config.ini"));
    {
        // Closed at the end of the inner scope, before its permissions are set.
        QFile old(config);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Other]\nkey=kept\n");
    }
    // Opens the old file's read and write bits to everyone.
    ASSERT_TRUE(QFile::setPermissions(config, kAll));

    std::unique_ptr<QSettings> settings;
    ASSERT_EQ(GuiSettings::OpenConfig(settings), GuiSettings::kOk);
    settings->setValue(QStringLiteral("admin/LastOpenPage"), QStringLiteral("0_1"));
    ASSERT_EQ(GuiSettings::Close(settings), GuiSettings::kOk);
    // `Close` resets the pointer to null.
    EXPECT_EQ(settings, nullptr);
    EXPECT_EQ(QFile::permissions(config) & kAll, kOwnerOnly & kAll);

    ASSERT_EQ(GuiSettings::OpenScreenFile(QStringLiteral("admin"), settings), GuiSettings::kOk);
    const QString screen = settings->fileName();
    EXPECT_EQ(QFile::permissions(screen) & kAll, kOwnerOnly & kAll);
    ASSERT_EQ(GuiSettings::Close(settings), GuiSettings::kOk);
    // Still owner-only after `Close` has written the file.
    EXPECT_EQ(QFile::permissions(screen) & kAll, kOwnerOnly & kAll);

    // A fresh `QSettings` reads back what `Close` wrote to disk.
    QSettings check(config, QSettings::IniFormat);
    EXPECT_EQ(check.value(QStringLiteral("Other/key")).toString().toStdString(), "kept");
    EXPECT_EQ(check.value(QStringLiteral("admin/LastOpenPage")).toString().toStdString(), "0_1");
}

TEST_F(GuiSettingsTest, AFolderWhereTheFileBelongsIsRefused)
{
    // Folders named like the files stand in their place, so both opens must fail with `kErrOpen`.
    ASSERT_TRUE(QDir(m_oAppDir.path()).mkdir(QStringLiteral("config.ini")));
    ASSERT_TRUE(QDir(m_oAppDir.path()).mkdir(QStringLiteral("eve_screen.ini")));
    std::unique_ptr<QSettings> settings;
    EXPECT_EQ(GuiSettings::OpenConfig(settings), GuiSettings::kErrOpen);
    EXPECT_EQ(GuiSettings::OpenScreenFile(QStringLiteral("eve"), settings), GuiSettings::kErrOpen);
    // A failed open leaves the pointer null.
    EXPECT_EQ(settings, nullptr);
    // `Close` on a null pointer returns `kErrOpen`.
    EXPECT_EQ(GuiSettings::Close(settings), GuiSettings::kErrOpen);
}
