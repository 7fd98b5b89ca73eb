// What an operator sees, with the shipped style sheet and font: both list pages with stand-in devices
// online, the editors and the configuration dialog on each of its pages, grabbed into
// screenshots/<name>.png. None may be a single colour.
#include "gui/storage/dev_media.h"
#include "gui/storage/dev_media_config.h"
#include "gui/storage/dev_media_info.h"
#include "gui/storage/dev_store.h"
#include "gui/storage/dev_store_config.h"
#include "gui/storage/dev_store_edit.h"
#include "storage_test_env.h"
#include "support/vym_picture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Every screenshot in this test goes through the one helper added to the storage fixture.
class StorageScreensTest : public StorageTest
{
protected:
    static void Shoot(QWidget* window, const QString& name)
    {
        // Showing and then running pending events lets the show, layout and paint events finish
        // before the grab.
        window->show();
        QCoreApplication::processEvents();
        const QImage picture = GrabShipped(window, name);
        // EXPECT rather than ASSERT, so one single-coloured picture still lets the later pages be
        // shot; the name in the message tells which picture failed.
        EXPECT_FALSE(OneColour(picture)) << name.toStdString();
    }
};

TEST_F(StorageScreensTest, PagesEditorsAndConfiguration)
{
    // The administrator logs in before any device is added, and every add below is checked against
    // that session.
    ASSERT_EQ(LoginAdmin(), 0);
    // The first storage id is kept because the camera page and the configuration dialog below are
    // opened on that device.
    const int store = AddStorage("Storage Hall", "127.0.40.1");
    ASSERT_GE(store, 0);
    ASSERT_GE(AddStorage("Storage Yard", "127.0.40.2"), 0);
    ASSERT_GE(AddStorage("Storage Off", "127.0.40.3", false), 0);
    ASSERT_GE(AddMedia("Media One", "127.0.50.1"), 0);
    ASSERT_GE(AddMedia("Media Two", "127.0.50.2"), 0);
    // These two are only outputs of AddRecorderChannel and are not read again in this test.
    unsigned long long camera = 0;
    int group = -1;
    AddRecorderChannel("127.0.30.1", "Gate", camera, group);
    // Called before the first page is built, so every widget below is created and drawn with the
    // shipped style sheet and font.
    UseShippedLook();

    DevStore stores;
    // A fixed size for each list page keeps its screenshot the same size from run to run.
    stores.resize(900, 420);
    Shoot(&stores, QStringLiteral("storage_devices"));
    DevMedia media;
    media.resize(700, 420);
    Shoot(&media, QStringLiteral("media_servers"));

    DevStoreEdit storeEdit;
    // No device is given, so the editor's fields are filled by typing into them below.
    storeEdit.SetDevice(nullptr);
    // Each field is found by its object name; the text goes through TypeInto rather than setText.
    TypeInto(storeEdit.findChild<QLineEdit*>(QStringLiteral("oNameEdit")), QStringLiteral("Store_jpq"));
    TypeInto(storeEdit.findChild<QLineEdit*>(QStringLiteral("oIpWidget")), QStringLiteral("store_jpq.local"));
    TypeInto(storeEdit.findChild<QLineEdit*>(QStringLiteral("oUsername")), QStringLiteral("gary_p"));
    TypeInto(storeEdit.findChild<QLineEdit*>(QStringLiteral("oPassword")), QStringLiteral("pw"));
    Shoot(&storeEdit, QStringLiteral("storage_device_editor"));
    DevMediaInfo mediaEdit;
    mediaEdit.SetDevice(nullptr);
    TypeInto(mediaEdit.findChild<QLineEdit*>(QStringLiteral("oMediaNameEdit")), QStringLiteral("Media_jpq"));
    TypeInto(mediaEdit.findChild<QLineEdit*>(QStringLiteral("oDevMediaIpWidget")), QStringLiteral("media_jpq.local"));
    Shoot(&mediaEdit, QStringLiteral("media_server_editor"));
    // The camera page is built for the storage id kept above.
    DevMediaConfig cameras(store);
    Shoot(&cameras, QStringLiteral("media_server_cameras"));

    DevStoreConfig config;
    config.SetDevice(store);
    Shoot(&config, QStringLiteral("storage_configuration"));
    // These texts must equal the tree items' column-0 texts exactly; the search is recursive, so
    // nested items are found too.
    const char* pages[] = {"Time", "User", "Port", "Disk", "Channel"};
    for (const char* page : pages) {
        const QList<QTreeWidgetItem*> items =
            config.GetTree()->findItems(QString::fromLatin1(page), Qt::MatchExactly | Qt::MatchRecursive, 0);
        // Exactly one match is required, so selecting its first item is unambiguous.
        ASSERT_EQ(items.size(), 1) << page;
        config.GetTree()->setCurrentItem(items.first());
        // Besides making the item current, the slot that shows a page is called with it directly
        // for column 0.
        config.showSelectedView(items.first(), 0);
        // The pages stay disabled (no administrator login): a server name as a device may report it.
        if (QLineEdit* server = config.findChild<QLineEdit*>(QStringLiteral("oDevStoConNtpEdit"))) {
            // The edit is looked up on every page, and its text is set whenever the dialog has it.
            server->setText(QStringLiteral("ntp_jpq.local"));
        }
        // The page name is lower-cased into the file name, so "Disk" gives
        // storage_configuration_disk.
        Shoot(&config, QStringLiteral("storage_configuration_%1").arg(QString::fromLatin1(page).toLower()));
    }
    config.close();
}

}  // namespace
