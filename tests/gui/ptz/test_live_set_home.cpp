// The Home position dialog: its preset choice, the seconds field's range and its results.

#include "gui/common/vy_edit.h"
#include "gui/ptz/live_set_home.h"
#include "ptz_dialog_env.h"
#include "records/api_data_device.h"
#include "support/vym_picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// This fixture runs without the service. LiveSetHome is given its preset list directly in the
// constructor.
class SetHomeTest : public PtzDialogTest
{
protected:
    bool StartsService() const override { return false; }
    // Calls GuiTest::SetUp directly, so PtzDialogTest::SetUp, and with it any channel setup, is
    // skipped.
    void SetUp() override { GuiTest::SetUp(); }

    // findChild returns the first QComboBox child, which here is the dialog's preset combo.
    static QComboBox* Presets(LiveSetHome& dialog) { return dialog.findChild<QComboBox*>(); }
    static VyEdit* Seconds(LiveSetHome& dialog) { return dialog.findChild<VyEdit*>("oTime"); }
};

// Id 3 appears three times, twice with the same text, to test which match decides the current
// item.
const std::list<CResourceBean> kPresets{{3, "Gate"}, {5, "Yard"}, {3, "Gate"}, {3, "Hall"}};

TEST_F(SetHomeTest, ChoosesTheCurrentPresetByItsText)
{
    // Each case gives the presets, the current id, the expected combo index, and the preset
    // GetHomeInfo reports. An empty list or an unknown id leaves index -1 and reports preset 0. In
    // the last case the last match, at 2, has the text "3[Gate]", which first occurs at 0, so
    // index 0 is chosen.
    const struct {
        std::list<CResourceBean> presets;
        int current;
        int index;
        int preset;
    } cases[] = {
        {{}, 3, -1, 0},
        {kPresets, 9, -1, 0},
        {kPresets, 5, 1, 5},
        // Matches at 0, 2 and 3: the last one's text, "3[Hall]", decides.
        {kPresets, 3, 3, 3},
        {{{3, "Gate"}, {5, "Yard"}, {3, "Gate"}}, 3, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        // The constructor takes the presets, the current preset id, the seconds (90), and the
        // short-minimum flag.
        LiveSetHome dialog(c.presets, c.current, 90, false);
        EXPECT_EQ(Presets(dialog)->count(), static_cast<int>(c.presets.size()));
        EXPECT_EQ(Presets(dialog)->currentIndex(), c.index);
        int preset = -1;
        int seconds = -1;
        // With both pointers given, GetHomeInfo returns 0.
        ASSERT_EQ(dialog.GetHomeInfo(&preset, &seconds), 0);
        EXPECT_EQ(preset, c.preset);
        EXPECT_EQ(seconds, 90);
    }
    LiveSetHome dialog(kPresets, 5, 90, false);
    // Items read "id[name]".
    EXPECT_EQ(Presets(dialog)->itemText(1), QStringLiteral("5[Yard]"));
    EXPECT_EQ(Presets(dialog)->objectName(), QStringLiteral("combPublic"));
    EXPECT_NE(qobject_cast<QListView*>(Presets(dialog)->view()), nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("PopDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Home Position"));
    EXPECT_EQ(dialog.size(), QSize(455, 270));
}

TEST_F(SetHomeTest, SecondsStayInsideTheirRange)
{
    // Without the short minimum the range is 60 to 3600, with it 1 to 3600. Return brings typed
    // values into range: 30 becomes 60, 5000 becomes 3600, and 0 becomes 1.
    const struct {
        bool shortMinimum;
        const char* typed;
        const char* kept;
    } cases[] = {
        {false, "30", "60"}, {false, "5000", "3600"}, {false, "600", "600"}, {true, "0", "1"}, {true, "30", "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        LiveSetHome dialog(kPresets, 5, 90, c.shortMinimum);
        EXPECT_EQ(dialog.findChild<QLabel*>("lbTimeTip")->text(),
                  c.shortMinimum ? QStringLiteral("[1-3600]") : QStringLiteral("[60-3600]"));
        dialog.show();
        VyEdit* seconds = Seconds(dialog);
        seconds->setFocus();
        seconds->clear();
        QTest::keyClicks(seconds, QString::fromLatin1(c.typed));
        QTest::keyClick(seconds, Qt::Key_Return);
        EXPECT_EQ(seconds->text(), QString::fromLatin1(c.kept));
    }
    LiveSetHome dialog(kPresets, 5, 90, false);
    // Six digits are typed and at most four are kept, enough for 3600.
    QTest::keyClicks(Seconds(dialog), QStringLiteral("123456"));
    EXPECT_LE(Seconds(dialog)->text().size(), 4);
}

TEST_F(SetHomeTest, TheSwitchDisablesTheFieldsButKeepsTheValues)
{
    // The dialog starts with useHP checked. Unchecking it disables the combo and the seconds
    // field, but GetHomeInfo still reads their values.
    LiveSetHome dialog(kPresets, 5, 120, false);
    auto* use = dialog.findChild<QCheckBox*>("useHP");
    EXPECT_TRUE(use->isChecked());
    EXPECT_TRUE(dialog.IsHomeEnabled());
    EXPECT_TRUE(Presets(dialog)->isEnabled());
    use->setChecked(false);
    EXPECT_FALSE(dialog.IsHomeEnabled());
    EXPECT_FALSE(Presets(dialog)->isEnabled());
    EXPECT_FALSE(Seconds(dialog)->isEnabled());
    int preset = 0;
    int seconds = 0;
    dialog.GetHomeInfo(&preset, &seconds);
    EXPECT_EQ(preset, 5);
    EXPECT_EQ(seconds, 120);
    // A null preset pointer makes GetHomeInfo return 2.
    EXPECT_EQ(dialog.GetHomeInfo(nullptr, &seconds), 2);
    // An empty seconds field reads as 0.
    Seconds(dialog)->clear();
    dialog.GetHomeInfo(&preset, &seconds);
    EXPECT_EQ(seconds, 0);
}

TEST_F(SetHomeTest, OkAcceptsCancelAndTheTitleBarReject)
{
    const struct {
        const char* how;
        int result;
    } cases[] = {{"OK", QDialog::Accepted}, {"Cancel", QDialog::Rejected}, {"title", QDialog::Rejected}};
    // Each route of closing, whether OK, Cancel or the title bar handler, must end exec with its
    // result.
    for (const auto& c : cases) {
        LiveSetHome dialog(kPresets, 5, 120, false, &m_oMain);
        AnswerNextModal([&c](QWidget* shown) {
            if (QByteArray(c.how) == "title")
                static_cast<LiveSetHome*>(shown)->OnCloseWindow();
            else
                Click(shown, c.how);
        });
        EXPECT_EQ(dialog.exec(), c.result) << c.how;
    }
}

TEST_F(SetHomeTest, LooksWithTheShippedStyle)
{
    UseShippedLook();
    LiveSetHome dialog({{3, "Gate_jpq"}, {5, "Yard"}}, 3, 120, false, &m_oMain);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TypeInto(Seconds(dialog), QStringLiteral("600"));
    EXPECT_FALSE(OneColour(GrabShipped(&dialog, QStringLiteral("ptz-set-home"))));
}

}  // namespace
