// The storage capacity dialog: its figures without widgets, and the dialog on the real service,
// whose capacity reads answer 1 for every storage device.

#include "api/api_service.h"
#include "gui/common/txt_err_code.h"
#include "gui/recplan/c_storage_capacity_dlg.h"
#include "gui/recplan/storage_capacity_rules.h"
#include "recplan_test_env.h"
#include "records/api_data_device.h"
#include "vodrel_sim.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The expected texts fit gb × 8388608 / rate / 86400, shown to two decimals. For example, 100 ×
// 8388608 / 4096 = 204800, and 204800 / 86400 gives 2.37. A rate of 0 or below gives no estimate
// and leaves days unwritten.
TEST(StorageCapacityRules, EstimateInDays)
{
    const struct {
        long long gb;
        int rate;
        bool known;
        const char* text;
    } cases[] = {
        {100, 4096, true, "2.37"}, {500, 2048, true, "23.70"}, {0, 4096, true, "0.00"},
        {1, 1, true, "97.09"},     {100, 0, false, ""},        {100, -5, false, ""},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that an unknown case proves the output was not written.
        double days = -1;
        EXPECT_EQ(StorageCapacityRules::EstimateDays(c.gb, c.rate, days), c.known) << c.gb << " " << c.rate;
        if (c.known)
            EXPECT_EQ(StorageCapacityRules::DaysText(days), QString::fromLatin1(c.text)) << c.gb << " " << c.rate;
        else
            EXPECT_EQ(days, -1);
    }
}

// With 100 free, the allocated figure is held between 1 and 100 (150 gives 100; 0 and -3 give 1).
// The added figure is held between 0 and 100 (150 gives 100; -3 gives 0).
TEST(StorageCapacityRules, ClampsAtTheFreeSpace)
{
    const struct {
        int value;
        int allocated;
        int addMore;
    } cases[] = {{150, 100, 100}, {0, 1, 0}, {100, 100, 100}, {1, 1, 1}, {-3, 1, 0}, {42, 42, 42}};
    for (const auto& c : cases) {
        EXPECT_EQ(StorageCapacityRules::ClampAllocated(c.value, 100), c.allocated) << c.value;
        EXPECT_EQ(StorageCapacityRules::ClampAddMore(c.value, 100), c.addMore) << c.value;
    }
}

// Counts 1, 2 and 3 give types {0}, {0, 1} and {0, 1, 2}. Any other count, such as 0, 4 or -1,
// falls back to type 0 alone.
TEST(StorageCapacityRules, StreamTypesByCount)
{
    const struct {
        int count;
        QList<int> types;
    } cases[] = {{0, {0}}, {1, {0}}, {2, {0, 1}}, {3, {0, 1, 2}}, {4, {0}}, {-1, {0}}};
    for (const auto& c : cases)
        EXPECT_EQ(StorageCapacityRules::StreamTypes(c.count), c.types) << c.count;
}

class StorageCapacityTest : public RecPlanTest
{
protected:
    // The stand-in's second device as a storage device, online.
    int AddStorageDevice()
    {
        // The checks use EXPECT rather than ASSERT, so a failed add or an offline device is
        // reported while the id is still returned.
        CDeviceBean storage = SimDevice("store", "127.0.30.2", 16);
        EXPECT_EQ(Service()->DevAddElement(storage, -1), 0);
        EXPECT_TRUE(DeviceOnline(storage.m_nDevId)) << "the storage device did not come online";
        return storage.m_nDevId;
    }
    static QComboBox* Combo(QWidget* dialog, int index) { return dialog->findChildren<QComboBox*>().value(index); }
};

TEST_F(StorageCapacityTest, TheDialogWithoutAChosenDevice)
{
    int group = -1;
    int recorder = -1;
    const QList<unsigned long long> cameras = AddRecorder(0, group, recorder);
    ASSERT_EQ(cameras.size(), 2);
    // The camera id passed to the dialog is the low 32 bits of the 64-bit value that AddRecorder
    // returns.
    const int camera = static_cast<int>(cameras.first() & 0xFFFFFFFF);
    CStoreSrcBean source;
    source.m_nStreamType = 2;
    source.m_nFullPolicy = 0;
    // No storage device is fixed (-1), and a source is given with stream type 2 and full policy 0.
    CStorageCapacityDlg dialog(camera, nullptr, -1, &source);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Storage Configuration"));
    QComboBox* devices = dialog.findChild<QComboBox*>(QStringLiteral("combPublic"));
    ASSERT_NE(devices, nullptr);
    EXPECT_TRUE(devices->isEnabled());
    EXPECT_EQ(devices->currentIndex(), -1);
    // The camera has one stream: "Main Stream" only, and stream type 2 finds no item.
    QComboBox* streams = nullptr;
    for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        // The stream combo is whichever combo is not the device combo.
        if (combo != devices)
            streams = combo;
    }
    ASSERT_NE(streams, nullptr);
    ASSERT_EQ(streams->count(), 1);
    EXPECT_EQ(streams->itemText(0), QStringLiteral("Main Stream"));
    // Stream type 2 matches no item among the camera's one stream, so no item is selected.
    EXPECT_EQ(streams->currentIndex(), -1);
    // Full policy 0 shows as the "Stop" radio checked and every other radio cleared.
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>())
        EXPECT_EQ(radio->isChecked(), radio->text() == QStringLiteral("Stop")) << radio->text().toStdString();
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_EQ(edit->text(), QStringLiteral("0"));
    }
    // OK without a storage device stays open.
    const int before = PopMessages().size();
    Button(&dialog, "OK")->click();
    // A result of 0 means the dialog was not accepted.
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_EQ(PopMessages().size(), before + 1);
    EXPECT_EQ(PopTexts().last(), QStringLiteral("Please select storage device."));
    EXPECT_EQ(dialog.GetStoreSrc().m_nStreamType, 2);  // unchanged until OK succeeds
}

// The capacity read of a storage device fails (1): the choice does not take, the combo shows none.
TEST_F(StorageCapacityTest, AFailingStorageDeviceReturnsTheComboToNone)
{
    int group = -1;
    int recorder = -1;
    const QList<unsigned long long> cameras = AddRecorder(0, group, recorder);
    ASSERT_EQ(cameras.size(), 2);
    const int storage = AddStorageDevice();
    const int camera = static_cast<int>(cameras.first() & 0xFFFFFFFF);
    CStorageCapacityDlg dialog(camera, nullptr, -1, nullptr);
    QComboBox* devices = dialog.findChild<QComboBox*>(QStringLiteral("combPublic"));
    ASSERT_EQ(devices->count(), 1);
    EXPECT_EQ(devices->itemData(0).toInt(), storage);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to act as
    // the operator's choice.
    devices->setCurrentIndex(0);
    const int before = PopMessages().size();
    Q_EMIT devices->activated(0);
    ASSERT_EQ(PopMessages().size(), before + 1);
    // The failing read returns 1, and the message shown is error text 1.
    EXPECT_EQ(PopTexts().last(), TxtErrCode::GetInstance()->GetText(1));
    EXPECT_EQ(PopTexts().last(), QStringLiteral("Failed."));
    EXPECT_EQ(devices->currentIndex(), -1);
    EXPECT_EQ(dialog.GetStorageDevId(), -1);
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        EXPECT_FALSE(edit->isEnabled());
    // A fixed storage device: the one item, not to be changed; its capacity read fails as well and
    // is told once.
    const int beforeFixed = PopMessages().size();
    // Passing the storage id fixes the device: the combo holds only that device and is disabled.
    // The capacity read fails during construction.
    CStorageCapacityDlg fixed(camera, nullptr, storage, nullptr);
    QComboBox* one = fixed.findChild<QComboBox*>(QStringLiteral("combPublic"));
    EXPECT_EQ(one->count(), 1);
    EXPECT_EQ(one->currentIndex(), 0);
    EXPECT_FALSE(one->isEnabled());
    ASSERT_EQ(PopMessages().size(), beforeFixed + 1);
    EXPECT_EQ(PopTexts().last(), TxtErrCode::GetInstance()->GetText(1));
    // Unlike the free choice above, the fixed device id is kept after the failed read.
    EXPECT_EQ(fixed.GetStorageDevId(), storage);
}

}  // namespace
