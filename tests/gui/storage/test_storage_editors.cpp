// The storage device and media server editors on the real service: defaults, the empty-field texts in
// order, the type each saves, ports clamped at save, a refused duplicate, and the login offered from
// "config.ini" without the typed password in clear.
#include "api/api_service.h"
#include "gui/common/vy_edit.h"
#include "gui/storage/dev_media_info.h"
#include "gui/storage/dev_store_edit.h"
#include "records/api_data_device.h"
#include "storage_test_env.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <list>

namespace {

// Fixture for the editor tests: each test starts logged in as administrator, and the helpers find
// line edits by object name, fill them in the given order and read the device ids the service
// lists.
class StorageEditorTest : public StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        ASSERT_EQ(LoginAdmin(), 0);
    }
    // A missing name is recorded as a non-fatal failure that carries the name, and null is still
    // returned; Fill and the tests use the result without checking it.
    static QLineEdit* Field(QWidget* dialog, const char* name)
    {
        auto* field = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    // Sets each field in order with one setText per pair; an empty QString clears the field, which
    // EmptyFieldTextsInOrder uses to empty oUsername.
    static void Fill(QWidget* dialog, const std::vector<std::pair<const char*, QString>>& values)
    {
        for (const auto& value : values) {
            Field(dialog, value.first)->setText(value.second);
        }
    }
    // true reads the storage device list and false the list from DevGetSMSDeviceList; the return
    // codes are not checked, so the tests compare only the ids that end up in the list.
    std::list<int> Listed(bool storage) const
    {
        std::list<int> ids;
        if (storage) {
            Service()->DevGetStorageDeviceList(ids);
        } else {
            Service()->DevGetSMSDeviceList(ids);
        }
        return ids;
    }
    // A config.ini that cannot be opened reads as an empty array, not as a failure.
    QByteArray ConfigText() const
    {
        QFile file(AppPath(QStringLiteral("config.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(StorageEditorTest, AddDefaultsAndTheRememberedLogin)
{
    {
        // The block closes the first dialog before config.ini is read back and a second add dialog
        // is opened.
        DevStoreEdit first;
        first.SetDevice(nullptr);
        EXPECT_TRUE(first.IsAdding());
        // Add-mode defaults: port 28000, empty name and user, and an Add button instead of OK.
        EXPECT_EQ(Field(&first, "oPort")->text(), QStringLiteral("28000"));
        EXPECT_TRUE(Field(&first, "oNameEdit")->text().isEmpty());
        EXPECT_TRUE(Field(&first, "oUsername")->text().isEmpty());
        EXPECT_NE(Button(&first, QStringLiteral("Add")), nullptr);
        EXPECT_EQ(Field(&first, "oPassword")->echoMode(), QLineEdit::Password);
        Fill(&first, {{"oNameEdit", QStringLiteral("Store A")},
                      {"oIpWidget", QStringLiteral("127.0.40.1")},
                      {"oUsername", QStringLiteral("admin")},
                      {"oPassword", QStringLiteral("sim-pass")}});
        // A complete form is accepted with no message.
        ClickCaption(&first, QStringLiteral("Add"));
        EXPECT_EQ(first.result(), QDialog::Accepted);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('|')).toStdString();
    }
    // Stored for the next device, the password not in clear.
    const QByteArray config = ConfigText();
    EXPECT_TRUE(config.contains("[DevStoreInfo]")) << config.toStdString();
    EXPECT_TRUE(config.contains("User=admin")) << config.toStdString();
    EXPECT_FALSE(config.contains("sim-pass")) << config.toStdString();
    // A fresh add dialog is filled from the remembered login: the user and the typed password both
    // come back, although the file text does not contain "sim-pass".
    DevStoreEdit next;
    next.SetDevice(nullptr);
    EXPECT_EQ(Field(&next, "oUsername")->text(), QStringLiteral("admin"));
    EXPECT_EQ(Field(&next, "oPassword")->text(), QStringLiteral("sim-pass"));

    // The media server editor defaults to port 29000 and has no oPassword field, so it has no
    // password to remember.
    DevMediaInfo media;
    media.SetDevice(nullptr);
    EXPECT_TRUE(media.IsAdding());
    EXPECT_EQ(Field(&media, "oMediaPortEdit")->text(), QStringLiteral("29000"));
    EXPECT_NE(Button(&media, QStringLiteral("Add")), nullptr);
    EXPECT_TRUE(media.findChildren<QLineEdit*>(QStringLiteral("oPassword")).isEmpty());
}

// Each click reports only the first empty field, in the order name, address, user. Three clicks
// with one more field filled each time give the three texts in turn, and the dialog is never
// accepted.
TEST_F(StorageEditorTest, EmptyFieldTextsInOrder)
{
    DevStoreEdit store;
    store.SetDevice(nullptr);
    ClickCaption(&store, QStringLiteral("Add"));
    Fill(&store, {{"oNameEdit", QStringLiteral("Store A")}});
    ClickCaption(&store, QStringLiteral("Add"));
    // Clearing oUsername explicitly means a remembered user cannot satisfy the username check.
    Fill(&store, {{"oIpWidget", QStringLiteral("127.0.40.1")}, {"oUsername", QString()}});
    ClickCaption(&store, QStringLiteral("Add"));
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("0:The device name cannot be empty."),
                                       QStringLiteral("0:The IP/domain cannot be empty."),
                                       QStringLiteral("0:Please enter the username.")}));
    EXPECT_NE(store.result(), QDialog::Accepted);
    ClearMessages();

    DevMediaInfo media;
    media.SetDevice(nullptr);
    // The media editor checks only the name and the address, so its two clicks give two messages.
    ClickCaption(&media, QStringLiteral("Add"));
    Fill(&media, {{"oMediaNameEdit", QStringLiteral("Media")}});
    ClickCaption(&media, QStringLiteral("Add"));
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("0:The device name cannot be empty."),
                                       QStringLiteral("0:The IP/domain cannot be empty.")}));
    // Neither list grew, so a refused add stores nothing.
    EXPECT_TRUE(Listed(true).empty());
    EXPECT_TRUE(Listed(false).empty());
}

// Each type clamps its port at save to its own range: a storage device to 1025..65535 and a media
// server to 1..65535. An empty port takes the lower bound, so "80" is saved as 1025 for storage
// and "0" as 1 for media.
TEST_F(StorageEditorTest, EachSavesItsTypeWithThePortClamped)
{
    struct Case {
        bool storage;
        const char* address;
        const char* port;
        int saved;
    } cases[] = {
        {true, "127.0.40.1", "80", 1025}, {true, "127.0.40.2", "70000", 65535},  {true, "127.0.40.4", "", 1025},
        {false, "127.0.50.1", "0", 1},    {false, "127.0.50.2", "70000", 65535}, {false, "127.0.50.3", "", 1},
    };
    for (const Case& c : cases) {
        // The count is taken before each add, so each case checks for exactly one new record
        // whatever earlier cases stored.
        const std::list<int> before = Listed(c.storage);
        int id = -1;
        if (c.storage) {
            DevStoreEdit dialog;
            dialog.SetDevice(nullptr);
            Fill(&dialog, {{"oNameEdit", QString::fromLatin1(c.address)},
                           {"oIpWidget", QString::fromLatin1(c.address)},
                           {"oPort", QString::fromLatin1(c.port)},
                           {"oUsername", QStringLiteral("admin")}});
            ClickCaption(&dialog, QStringLiteral("Add"));
            ASSERT_EQ(dialog.result(), QDialog::Accepted)
                << c.address << " " << Messages().join(QLatin1Char('|')).toStdString();
            id = dialog.GetDevice().m_nDevId;
        } else {
            DevMediaInfo dialog;
            dialog.SetDevice(nullptr);
            Fill(&dialog, {{"oMediaNameEdit", QString::fromLatin1(c.address)},
                           {"oDevMediaIpWidget", QString::fromLatin1(c.address)},
                           {"oMediaPortEdit", QString::fromLatin1(c.port)}});
            ClickCaption(&dialog, QStringLiteral("Add"));
            ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.address;
            id = dialog.GetDevice().m_nDevId;
        }
        EXPECT_EQ(Listed(c.storage).size(), before.size() + 1) << c.address;
        CDeviceBean stored;
        ASSERT_EQ(Service()->DevGetElement(id, stored), 0) << c.address;
        // The saved type is 16 for a storage device and 64 for a media server.
        EXPECT_EQ(stored.m_nDevType, c.storage ? 16 : 64) << c.address;
        EXPECT_EQ(stored.m_nPort, c.saved) << c.address << " " << c.port;
    }
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(StorageEditorTest, EditKeepsTheRecordAndSendsTheType)
{
    // The media id is asserted valid; the store id is used unchecked and fails at DevGetElement if
    // it is invalid.
    const int store = AddStorage("Store A", "127.0.40.1", false);
    const int media = AddMedia("Media A", "127.0.50.1", false);
    ASSERT_GE(media, 0);
    CDeviceBean record;
    ASSERT_EQ(Service()->DevGetElement(store, record), 0);
    {
        DevStoreEdit dialog;
        // Given a record, the dialog is in edit mode and shows the record's name, port and user.
        dialog.SetDevice(&record);
        EXPECT_FALSE(dialog.IsAdding());
        EXPECT_EQ(Field(&dialog, "oNameEdit")->text(), QStringLiteral("Store A"));
        EXPECT_EQ(Field(&dialog, "oPort")->text(), QStringLiteral("28000"));
        EXPECT_EQ(Field(&dialog, "oUsername")->text(), QStringLiteral("admin"));
        // "99999" is saved as 65535 through OK, the same clamp that applies on add.
        Fill(&dialog, {{"oNameEdit", QStringLiteral("Store B")}, {"oPort", QStringLiteral("99999")}});
        ClickCaption(&dialog, QStringLiteral("OK"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    ASSERT_EQ(Service()->DevGetElement(store, record), 0);
    EXPECT_EQ(record.m_strName, "Store B");
    EXPECT_EQ(record.m_nPort, 65535);
    EXPECT_EQ(record.m_nDevType, 16);

    ASSERT_EQ(Service()->DevGetElement(media, record), 0);
    {
        DevMediaInfo dialog;
        dialog.SetDevice(&record);
        EXPECT_EQ(Field(&dialog, "oMediaNameEdit")->text(), QStringLiteral("Media A"));
        EXPECT_EQ(Field(&dialog, "oMediaPortEdit")->text(), QStringLiteral("29000"));
        Fill(&dialog, {{"oMediaNameEdit", QStringLiteral("Media B")}});
        ClickCaption(&dialog, QStringLiteral("OK"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    ASSERT_EQ(Service()->DevGetElement(media, record), 0);
    EXPECT_EQ(record.m_strName, "Media B");
    // Editing keeps the type and the stored user "admin", even though the media dialog has no user
    // field.
    EXPECT_EQ(record.m_nDevType, 64);
    EXPECT_EQ(record.m_strUser, "admin");
}

TEST_F(StorageEditorTest, RefusedDuplicateKeepsTheDialogAndTheSettings)
{
    ASSERT_GE(AddStorage("Store A", "127.0.40.1", false), 0);
    {
        DevStoreEdit first;
        first.SetDevice(nullptr);
        Fill(&first, {{"oNameEdit", QStringLiteral("Store B")},
                      {"oIpWidget", QStringLiteral("127.0.40.2")},
                      {"oUsername", QStringLiteral("keeper")},
                      {"oPassword", QStringLiteral("first-secret")}});
        ClickCaption(&first, QStringLiteral("Add"));
        ASSERT_EQ(first.result(), QDialog::Accepted);
    }
    // The snapshot is taken after a successful add, so equality afterwards shows that the refused
    // add left config.ini untouched and the "other" login is not remembered.
    const QByteArray before = ConfigText();
    DevStoreEdit dialog;
    dialog.SetDevice(nullptr);
    Fill(&dialog, {{"oNameEdit", QStringLiteral("Again")},
                   {"oIpWidget", QStringLiteral("127.0.40.1")},
                   {"oUsername", QStringLiteral("other")},
                   {"oPassword", QStringLiteral("other-secret")}});
    ClickCaption(&dialog, QStringLiteral("Add"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0:") + ErrText(7)});
    // After the refusal the dialog stays open with the typed text still in it.
    EXPECT_EQ(Field(&dialog, "oNameEdit")->text(), QStringLiteral("Again"));
    EXPECT_EQ(ConfigText(), before);
    // The list holds two devices: the fixture's "Store A" and "Store B"; the refused one is not
    // stored.
    EXPECT_EQ(Listed(true).size(), 2U);
}

}  // namespace
