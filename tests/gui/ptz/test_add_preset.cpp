// The Add preset dialog: its checks against the camera's presets, the number and name fields, and
// what the caller stores from it.

#include "api/api_service.h"
#include "gui/common/vy_edit.h"
#include "gui/ptz/add_preset_check.h"
#include "gui/ptz/live_add_preset.h"
#include "ptz_dialog_env.h"
#include "records/api_data_device.h"
#include "support/vym_picture.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// These are the exact texts the dialog posts. The cases below compare the last posted text against
// them, so any change to the dialog's wording has to be made here too.
const char* const kNoNumber = "Preset number ranges from 1 to 255.";
const char* const kNoName = "Please input a preset name.";
const char* const kTaken = "The preset name already exists. Please try again.";

// Each test gets a PTZ channel holding presets 1 "Door" and 2 "Gate". The name and number cases
// below depend on exactly these two entries.
class AddPresetTest : public PtzDialogTest
{
protected:
    void SetUp() override
    {
        PtzDialogTest::SetUp();
        // If the base setup failed fatally, there is no service to add a channel to, so the rest
        // of SetUp is skipped.
        if (HasFatalFailure())
            return;
        // A negative result means the channel was not added. The assertion stops the test before
        // m_nCamera is used with it.
        m_nCamera = AddPtzChannel(48);
        ASSERT_GE(m_nCamera, 0);
        // Preset 1 "Door" comes with the channel.
        ASSERT_EQ(Service()->PtzSetPreset(m_nCamera, CResourceBean(2, "Gate")), 0);
    }

    // Finds the child edit by its object name. Qt's findChild returns null when no child has that
    // name.
    static VyEdit* Field(LiveAddPreset& dialog, const char* name) { return dialog.findChild<VyEdit*>(name); }

    // Stays -1 until SetUp has added the channel.
    int m_nCamera = -1;
};

TEST_F(AddPresetTest, ChecksTheInputAgainstTheCamerasPresets)
{
    // Each row holds the number text, the name text and the expected refusal text. A null message
    // means OK must accept the input and post nothing.
    const struct {
        const char* number;
        const char* name;
        const char* message;  // null: accepted
    } cases[] = {
        {"", "", kNoNumber},     {"", "Hall", kNoNumber},
        {"3", "", kNoName},      {"3", "Gate", kTaken},  // carried by number 2
        {"2", "Gate", nullptr},                          // the same name again: stored again
        {"2", "Porch", nullptr},                         // a new name for an existing number replaces it
        {"3", "gate", nullptr},                          // names are compared case-sensitively
        {"3", "Gate ", nullptr},                         // spaces count
        {"3", "Door", kTaken},
    };
    // A fresh dialog for every case, so no typed text, loaded list or result carries over from the
    // previous row.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.name);
        LiveAddPreset dialog;
        // Loads the camera's presets. The name check compares against this list: Gate belongs to 2
        // and Door to 1.
        dialog.InitPresetList(m_nCamera);
        Field(dialog, "oNumber")->setText(QString::fromUtf8(c.number));
        Field(dialog, "oName")->setText(QString::fromUtf8(c.name));
        // Messages are counted, not cleared. The checks below then require exactly zero or exactly
        // one new message.
        const int before = PopMessages().size();
        dialog.show();
        // On refused input OK leaves the dialog shown. On accepted input it ends with the Accepted
        // result.
        Click(&dialog, "OK");
        if (c.message == nullptr) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(PopMessages().size(), before);
        } else {
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(PopMessages().size(), before + 1);
            EXPECT_EQ(PopTexts().last(), QString::fromUtf8(c.message));
            // Every refusal in this table is expected to post a message of kind 0.
            EXPECT_EQ(PopMessages().last().kind, 0);
        }
    }
}

TEST_F(AddPresetTest, CheckWithoutWidgets)
{
    // These are the same two presets the fixture's camera holds, passed directly so AddPresetCheck
    // is exercised without any widget.
    const QMap<int, QString> known{{1, QStringLiteral("Door")}, {2, QStringLiteral("Gate")}};
    // An empty number is refused as kNoNumber even though the name is empty too, so the number is
    // checked first.
    EXPECT_EQ(AddPresetCheck::Check(QString(), QString(), known), AddPresetCheck::kNoNumber);
    // Number 9 is free, but "Door" is carried by preset 1, so the name counts as taken.
    EXPECT_EQ(AddPresetCheck::Check(QStringLiteral("9"), QStringLiteral("Door"), known), AddPresetCheck::kNameTaken);
    // A name under its own number is accepted. This matches the dialog case where storing "Gate"
    // again under 2 is allowed.
    EXPECT_EQ(AddPresetCheck::Check(QStringLiteral("1"), QStringLiteral("Door"), known), AddPresetCheck::kOk);
    // Nothing known (an unreadable list): every name passes.
    EXPECT_EQ(AddPresetCheck::Check(QStringLiteral("1"), QStringLiteral("Gate"), {}), AddPresetCheck::kOk);
}

TEST_F(AddPresetTest, LoadsThePresetsOnceAndReadsBackTheInput)
{
    LiveAddPreset dialog;
    // These are the construction checks: object name, title, and two buttons sharing the object
    // name btnPublic.
    EXPECT_EQ(dialog.objectName(), QStringLiteral("PopDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Preset"));
    EXPECT_EQ(dialog.findChildren<QPushButton*>(QStringLiteral("btnPublic")).size(), 2);
    // There is no device before InitPresetList. Afterwards GetDeviceId reports the camera it was
    // given.
    EXPECT_EQ(dialog.GetDeviceId(), -1);
    // InitPresetList returns 0 on success and keeps the presets it read, which GetKnownPresets
    // hands back.
    EXPECT_EQ(dialog.InitPresetList(m_nCamera), 0);
    EXPECT_EQ(dialog.GetDeviceId(), m_nCamera);
    const QMap<int, QString> expected{{1, QStringLiteral("Door")}, {2, QStringLiteral("Gate")}};
    EXPECT_EQ(dialog.GetKnownPresets(), expected);

    // The number field keeps 1 to 255; the name takes 20 characters.
    VyEdit* number = Field(dialog, "oNumber");
    VyEdit* name = Field(dialog, "oName");
    dialog.show();
    // Each pair is the typed text and what the field holds after OnEditEnd: 0 is raised to 1, 300
    // is lowered to 255, and 42 stays.
    for (const auto& typed : {std::make_pair("0", "1"), std::make_pair("300", "255"), std::make_pair("42", "42")}) {
        number->clear();
        QTest::keyClicks(number, QString::fromLatin1(typed.first));
        // The range is applied by OnEditEnd, called directly here instead of through a focus
        // change.
        number->OnEditEnd();
        EXPECT_EQ(number->text(), QString::fromLatin1(typed.second)) << typed.first;
    }
    // Twenty-six letters are typed through key events, and only the first 20 are kept.
    QTest::keyClicks(name, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(name->text(), QStringLiteral("abcdefghijklmnopqrst"));
    CResourceBean preset;
    // GetPresetInfo returns 0 and fills the bean from the fields: id 42 and the 20-letter name.
    EXPECT_EQ(dialog.GetPresetInfo(preset), 0);
    EXPECT_EQ(preset.m_nId, 42);
    EXPECT_EQ(preset.m_strName, "abcdefghijklmnopqrst");
    // With the number field emptied, GetPresetInfo reports id 0.
    number->clear();
    dialog.GetPresetInfo(preset);
    EXPECT_EQ(preset.m_nId, 0);
}

TEST_F(AddPresetTest, AnUnreadableListRefusesNoNameAndPostsNothing)
{
    LiveAddPreset dialog;
    // Device 9999 was never added, so InitPresetList returns 8, keeps no presets and posts no
    // message. With an empty list, CheckWithoutWidgets shows that every name passes.
    EXPECT_EQ(dialog.InitPresetList(9999), 8);
    EXPECT_TRUE(dialog.GetKnownPresets().isEmpty());
    EXPECT_TRUE(PopMessages().isEmpty());
}

TEST_F(AddPresetTest, CancelAndTheTitleBarRejectAndStoreNothing)
{
    // The write count taken before both passes must be unchanged after them.
    const long long writes = PtzWrites();
    // Each pass closes through one route: the Cancel button, or the title bar's close handler
    // called directly.
    for (const char* button : {"oCancelBtn", "title"}) {
        LiveAddPreset dialog(&m_oMain);
        dialog.InitPresetList(m_nCamera);
        // The queued answer acts on the dialog once exec has shown it, so exec returns instead of
        // waiting for input.
        AnswerNextModal([button](QWidget* shown) {
            if (QByteArray(button) == "title")
                static_cast<LiveAddPreset*>(shown)->OnCloseWindow();
            else
                Click(shown, "Cancel");
        });
        // Both routes must end exec with Rejected.
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << button;
    }
    EXPECT_EQ(PtzWrites(), writes);
}

TEST_F(AddPresetTest, ATwentyCharacterCjkNameComesBackCutAtACharacter)
{
    // 20 characters of 3 bytes each; the device keeps 31 bytes, so 10 whole characters.
    const QString name = QString(20, QChar(0x95E8));
    LiveAddPreset dialog;
    dialog.InitPresetList(m_nCamera);
    dialog.findChild<VyEdit*>("oNumber")->setText(QStringLiteral("7"));
    dialog.findChild<VyEdit*>("oName")->setText(name);
    CResourceBean preset;
    // The name GetPresetInfo hands back is stored straight through the service, without the
    // dialog's OK check.
    dialog.GetPresetInfo(preset);
    ASSERT_EQ(Service()->PtzSetPreset(m_nCamera, preset), 0);
    std::list<CResourceBean> presets;
    ASSERT_EQ(Service()->PtzGetPresetList(m_nCamera, presets), 0);
    // The stored entry is found by id 7, because the list also holds Door and Gate.
    const auto stored =
        std::find_if(presets.begin(), presets.end(), [](const CResourceBean& known) { return known.m_nId == 7; });
    ASSERT_NE(stored, presets.end());
    // Thirty-one bytes divided by 3 gives 10 whole characters, with one byte left over. The stored
    // name is therefore the first ten characters, with no partial character.
    EXPECT_EQ(QString::fromStdString(stored->m_strName), name.left(10));
}

TEST_F(AddPresetTest, NamesAreBoundToWhatTheCameraKeeps)
{
    // The camera keeps 31 bytes: ten 3-byte characters, or 31 one-byte ones up to the 20-character bound.
    const QString ten(10, QChar(0x95E8));
    // Preset 3 gets the ten-character name, the most the camera keeps. This lets the
    // eleven-character name below collide with it once cut.
    ASSERT_EQ(Service()->PtzSetPreset(m_nCamera, CResourceBean(3, ten.toStdString())), 0);
    // Each row gives the typed text and what the field keeps. Twenty CJK characters become 10 (30
    // bytes). "ab" plus 12 CJK becomes "ab" plus 9: 2 + 27 = 29 bytes, and a tenth CJK character
    // would make 32. Twenty-six ASCII letters become 20 by the character bound.
    const struct {
        const char* name;
        QString typed;
        QString kept;
    } typing[] = {
        {"cjk", QString(20, QChar(0x95E8)), ten},
        {"mixed", QStringLiteral("ab") + QString(12, QChar(0x95E8)), QStringLiteral("ab") + QString(9, QChar(0x95E8))},
        {"ascii", QStringLiteral("abcdefghijklmnopqrstuvwxyz"), QStringLiteral("abcdefghijklmnopqrst")},
    };
    for (const auto& c : typing) {
        SCOPED_TRACE(c.name);
        LiveAddPreset dialog;
        dialog.show();
        VyEdit* name = Field(dialog, "oName");
        // Type goes through key input, so the field's byte bound applies. The setText call further
        // down goes around it.
        Type(name, c.typed);
        EXPECT_EQ(name->text(), c.kept);
    }

    // A longer name set from code is checked and handed back as the camera will store it.
    LiveAddPreset dialog;
    dialog.InitPresetList(m_nCamera);
    Field(dialog, "oNumber")->setText(QStringLiteral("4"));
    // Eleven characters set from code skip the typing bound. Cut to the ten the camera keeps, the
    // name equals preset 3's, so OK refuses it as taken.
    Field(dialog, "oName")->setText(ten + QChar(0x95E8));
    const int before = PopMessages().size();
    dialog.show();
    Click(&dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(PopMessages().size(), before + 1);
    EXPECT_EQ(PopTexts().last(), QString::fromUtf8(kTaken));
    CResourceBean preset;
    dialog.GetPresetInfo(preset);
    // GetPresetInfo reports the cut name, the one the camera would store, not the eleven
    // characters in the field.
    EXPECT_EQ(QString::fromStdString(preset.m_strName), ten);
}

TEST_F(AddPresetTest, LooksWithTheShippedStyle)
{
    // The shipped style is applied before the dialog is built, so the dialog picks it up.
    UseShippedLook();
    LiveAddPreset dialog(&m_oMain);
    dialog.InitPresetList(m_nCamera);
    dialog.show();
    // The grab must wait until the window is exposed, or nothing would have been painted yet.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TypeInto(Field(dialog, "oNumber"), QStringLiteral("12"));
    TypeInto(Field(dialog, "oName"), QStringLiteral("Gate_jpq"));
    // A grab of a single colour means nothing was drawn, so the test requires more than one.
    EXPECT_FALSE(OneColour(GrabShipped(&dialog, QStringLiteral("ptz-add-preset"))));
}

}  // namespace
