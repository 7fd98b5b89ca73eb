// The network keyboard rules without widgets: the edit dialogs' number check, the panels' edit
// lookup, edit step and removal walk, and the selection dialogs' id order.

#include "gui/keyboard/keyboard_logic.h"
#include "records/api_data_misc.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Entries print as "number:channel" in failure messages.
void PrintTo(const CNetKBChannelInfo& entry, std::ostream* out)
{
    *out << entry.m_nNumber << ":" << entry.m_ullChannelId;
}

TEST(KeyboardNumbers, EmptyOwnTakenFreeAndClampedAtOk)
{
    const QList<int> used{3, 7, 254};
    const struct {
        const char* text;
        int own;
        int maximum;
        int expected;
        int number;
    } cases[] = {
        {"", 3, 254, KeyboardLogic::kEmpty, -1},
        {"3", 3, 254, KeyboardLogic::kOk, 3},
        {"7", 3, 254, KeyboardLogic::kTaken, 7},
        {"8", 3, 254, KeyboardLogic::kOk, 8},
        // Clamped as the field does when editing ends: 0 to 1, 300 to 254 (held by another).
        {"0", 3, 254, KeyboardLogic::kOk, 1},
        {"300", 3, 254, KeyboardLogic::kTaken, 254},
        {"300", 254, 254, KeyboardLogic::kOk, 254},
        {"123456789", 3, KeyboardLogic::kMaxCameraNumber, KeyboardLogic::kOk, 99999999},
    };
    for (const auto& c : cases) {
        int number = -1;
        EXPECT_EQ(KeyboardLogic::CheckNumber(QString::fromLatin1(c.text), c.own, used, c.maximum, &number), c.expected)
            << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
}

TEST(KeyboardEdit, LookupFindsTheLastEntryOfTheNumberOrNone)
{
    const QList<CNetKBChannelInfo> entries{{4, 10}, {9, 11}, {4, 12}};
    QList<int> numbers;
    EXPECT_EQ(KeyboardLogic::FindForEdit(entries, 4, &numbers), 2);
    EXPECT_EQ(numbers, (QList<int>{4, 9, 4}));
    // A number no entry carries any more (the list was reloaded while it was checked).
    EXPECT_EQ(KeyboardLogic::FindForEdit(entries, 5, nullptr), -1);
}

TEST(KeyboardEdit, TheServiceIsAskedFirstAndOnlyItsYesChangesTheEntry)
{
    const CNetKBCameraInfo edited(12, 0x100000005ULL, 1);
    for (const int answer : {0, 1}) {
        QList<CNetKBCameraInfo> entries{{5, 0x100000005ULL, 0}, {6, 0x100000006ULL, 0}};
        std::vector<CNetKBCameraInfo> sent;
        const int result =
            KeyboardLogic::ApplyEdit<CNetKBCameraInfo>(entries, 5, edited, [&](const CNetKBCameraInfo& entry) {
                sent.push_back(entry);
                return answer;
            });
        EXPECT_EQ(result, answer);
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_TRUE(sent.front() == edited);
        EXPECT_TRUE(entries.at(0) == (answer == 0 ? edited : CNetKBCameraInfo(5, 0x100000005ULL, 0))) << answer;
        EXPECT_TRUE(entries.at(1) == CNetKBCameraInfo(6, 0x100000006ULL, 0));
    }
}

TEST(KeyboardEdit, AnEditFindsItsEntryAgainAfterAReload)
{
    // Channel 11 carried number 4 when the dialog opened; it is edited to 20. Meanwhile the list was
    // reloaded: in another order, or without the entry, or with number 4 given to another channel.
    const CNetKBChannelInfo edited(20, 11);
    const struct {
        const char* name;
        QList<CNetKBChannelInfo> reloaded;
        int result;
        QList<CNetKBChannelInfo> after;
    } cases[] = {
        {"same order", {{4, 11}, {9, 12}}, 0, {{20, 11}, {9, 12}}},
        {"other order", {{9, 12}, {3, 13}, {4, 11}}, 0, {{9, 12}, {3, 13}, {20, 11}}},
        {"entry gone", {{9, 12}, {3, 13}}, KeyboardLogic::kGone, {{9, 12}, {3, 13}}},
        {"number moved on", {{1, 11}, {4, 13}}, KeyboardLogic::kGone, {{1, 11}, {4, 13}}},
    };
    for (const auto& c : cases) {
        QList<CNetKBChannelInfo> entries = c.reloaded;
        int asked = 0;
        const int result =
            KeyboardLogic::ApplyEdit<CNetKBChannelInfo>(entries, 4, edited, [&](const CNetKBChannelInfo&) {
                ++asked;
                return 0;
            });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(asked, c.result == 0 ? 1 : 0) << c.name << ": a vanished entry is not sent";
        EXPECT_EQ(entries, c.after) << c.name;
    }
}

TEST(KeyboardRemoval, StopsAtTheFirstRefusalKeepingWhatWentBefore)
{
    QList<CNetKBChannelInfo> entries{{1, 10}, {2, 11}, {3, 12}, {4, 13}};
    std::vector<int> asked;
    const int result = KeyboardLogic::RemoveChecked<CNetKBChannelInfo>(entries, QList<int>{3, 1, 2}, [&](int number) {
        asked.push_back(number);
        return asked.size() == 2 ? 1 : 0;
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(asked, (std::vector<int>{3, 1}));
    // 3 went; 1 (the refusal) and 2 (never asked) stay.
    EXPECT_EQ(entries, (QList<CNetKBChannelInfo>{{1, 10}, {2, 11}, {4, 13}}));

    QList<CNetKBChannelInfo> all{{1, 10}, {1, 14}};
    EXPECT_EQ(KeyboardLogic::RemoveChecked<CNetKBChannelInfo>(all, QList<int>{1}, [](int) { return 0; }), 0);
    EXPECT_TRUE(all.isEmpty());
}

TEST(KeyboardSelection, CamerasGoLastCheckedFirstChannelsInCheckOrder)
{
    const QList<QVariant> checked{QVariant(1), QVariant(static_cast<qulonglong>(0x100000002ULL)),
                                  QVariant(static_cast<qulonglong>(0x200000003ULL)), QVariant(2)};
    EXPECT_EQ(KeyboardLogic::CameraIds(checked), (QList<unsigned long long>{0x200000003ULL, 0x100000002ULL}));
    EXPECT_EQ(KeyboardLogic::ChannelIds(checked), (QList<unsigned long long>{0x100000002ULL, 0x200000003ULL}));
    EXPECT_TRUE(KeyboardLogic::CameraIds(QList<QVariant>{QVariant(1), QVariant(2)}).isEmpty());
}
