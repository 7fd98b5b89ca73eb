// The storage device list on the real service and the stand-in: rows of added devices, the limit,
// selection texts, deletion, configuration refusals, state events from another thread, sorting and
// rights.
#include "api/api_service.h"
#include "gui/common/table_view_ex.h"
#include "gui/storage/dev_store.h"
#include "gui/storage/dev_store_config.h"
#include "gui/storage/dev_store_edit.h"
#include "gui/storage/store_dev_model_ex.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "storage_test_env.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

const QString kSelectOne = QStringLiteral("0:Please select a device.");

class DevStoreTest : public StorageTest
{
protected:
    std::unique_ptr<DevStore> MakePage()
    {
        auto page = std::make_unique<DevStore>();
        page->resize(760, 420);
        page->show();
        return page;
    }
    static int RowOf(const DevStore& page, int id)
    {
        for (int row = 0; row < page.GetRows().size(); ++row) {
            if (page.GetRows().at(row).id == id) {
                return row;
            }
        }
        return -1;
    }
    static void CheckOnly(DevStore& page, const QList<int>& ids)
    {
        page.GetModel()->Checked().Clear();
        for (const int id : ids) {
            page.GetModel()->Checked().Check(id);
        }
    }
    static QString Cell(const DevStore& page, int row, int column, int role = Qt::DisplayRole)
    {
        StoreDevModelEx* model = page.GetModel();
        return model->data(model->index(row, column), role).toString();
    }
};

TEST_F(DevStoreTest, RowsOfAddedDevices)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int online = AddStorage("Store A", "127.0.40.1");
    ASSERT_GE(online, 0);
    const int offline = AddStorage("Store Off", "127.0.40.3", false);
    ASSERT_GE(offline, 0);
    // Another kind is not listed.
    CDeviceBean camera = SimDevice("Cam", "127.0.30.1");
    ASSERT_EQ(Service()->DevAddElement(camera, -1), 0);

    auto page = MakePage();
    ASSERT_EQ(page->GetRows().size(), 2);
    const int onRow = RowOf(*page, online);
    const int offRow = RowOf(*page, offline);
    ASSERT_GE(onRow, 0);
    ASSERT_GE(offRow, 0);
    EXPECT_EQ(Cell(*page, onRow, 1), QStringLiteral("Store A"));
    EXPECT_EQ(Cell(*page, onRow, 2), QStringLiteral("127.0.40.1"));
    EXPECT_EQ(Cell(*page, onRow, 3), QStringLiteral("Online"));
    EXPECT_EQ(Cell(*page, onRow, 4), QStringLiteral("0"));
    EXPECT_EQ(Cell(*page, onRow, 5), QStringLiteral("Unavailable"));
    EXPECT_TRUE(Cell(*page, offRow, 3).startsWith(QStringLiteral("Offline("))) << Cell(*page, offRow, 3).toStdString();
    EXPECT_EQ(Cell(*page, offRow, 4), QStringLiteral("0"));
    EXPECT_EQ(Cell(*page, offRow, 5), QStringLiteral("Unavailable"));
    StoreDevModelEx* model = page->GetModel();
    EXPECT_EQ(model->data(model->index(onRow, 1), Qt::ForegroundRole).value<QColor>(), QColor(0x2D, 0x2D, 0x2D));
    EXPECT_EQ(model->data(model->index(offRow, 1), Qt::ForegroundRole).value<QColor>(), QColor(0xAF, 0xAF, 0xAF));
    CheckOnly(*page, {offline});
    EXPECT_EQ(model->data(model->index(offRow, 1), Qt::ForegroundRole).value<QColor>(), QColor(0xC8, 0xC8, 0xC8));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("lblNum"))->text(), QStringLiteral("Managed Device(2)"));
}

}  // namespace
