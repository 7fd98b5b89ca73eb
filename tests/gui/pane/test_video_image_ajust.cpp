// The image adjustment window: loading and reading back a record, what each group's box switches,
// and closing on deactivation.
#include "gui/pane/video_image_ajust.h"

#include "records/api_data_user.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// Lists all fifteen fields in a fixed order, so one EXPECT_EQ compares whole records and prints
// every field when they differ.
std::array<int, 15> Fields(const CImageParaBean& p)
{
    return {p.m_nAdjustImage, p.m_nBrightness,        p.m_nContrast,        p.m_nGamma,
            p.m_nHue,         p.m_nSaturation,        p.m_nDynamicContrast, p.m_nDynamicIntensity,
            p.m_nStaticClear, p.m_nStaticClearLevel,  p.m_nSharpness,       p.m_nSharpnessLevel,
            p.m_nAntiShake,   p.m_nAntiShakeRefFrame, p.m_nAntiShakeFilter};
}

// The twelve controls that the five enable boxes switch, by object name; the boxes themselves are
// not in the list.
const char* const kControls[] = {"sldBright",      "sldSaturation",  "sldContrast",  "sldHue",
                                 "sldGamma",       "contrastBright", "contrastBlur", "sldIntensity",
                                 "sldStaticClear", "sldSharpeness",  "sldReference", "sldInterframe"};

class VideoImageAjustTest : public GuiTest
{
protected:
    // The window only turns records into controls and back, so the fixture starts no service.
    bool StartsService() const override { return false; }

    // Enabled state and value of every control, so a test sees any change.
    static std::vector<std::string> Shown(const VideoImageAjust& popup)
    {
        // One entry per child widget in findChildren order: the name, then '+' or '-' for enabled,
        // then the slider value or 'x'/'o' for a checked or unchecked button. Other widgets give
        // only their name and enabled state. Two calls on the same window therefore line up entry
        // by entry.
        std::vector<std::string> shown;
        for (QWidget* control : popup.findChildren<QWidget*>()) {
            std::string state = control->objectName().toStdString() + (control->isEnabled() ? "+" : "-");
            if (auto* slider = qobject_cast<QSlider*>(control)) {
                state += std::to_string(slider->value());
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                state += button->isChecked() ? "x" : "o";
            }
            shown.push_back(state);
        }
        return shown;
    }
};

TEST_F(VideoImageAjustTest, RecordsReadBackUnchangedAndReadingChangesNothing)
{
    CImageParaBean defaults;
    defaults.RestoreDefaultValue();
    CImageParaBean all;
    all.RestoreDefaultValue();
    all.m_nAdjustImage = 1;
    all.m_nBrightness = 200;
    all.m_nContrast = 255;
    all.m_nGamma = 7;
    all.m_nHue = 3;
    all.m_nSaturation = 100;
    all.m_nDynamicContrast = 2;
    all.m_nDynamicIntensity = 9;
    all.m_nStaticClear = 1;
    all.m_nStaticClearLevel = 30;
    all.m_nSharpness = 1;
    all.m_nSharpnessLevel = 8;
    all.m_nAntiShake = 1;
    all.m_nAntiShakeRefFrame = 4;
    all.m_nAntiShakeFilter = 20;
    // Differs from all only in dynamic contrast, 1 instead of 2, so both radio buttons get read
    // back.
    CImageParaBean bright = all;
    bright.m_nDynamicContrast = 1;

    for (const CImageParaBean& record : {all, bright}) {
        VideoImageAjust popup(nullptr);
        // The tag passed with the record comes back from GetTag.
        EXPECT_EQ(popup.SetImagePara(record, 7), 0);
        EXPECT_EQ(popup.GetTag(), 7);
        const std::vector<std::string> before = Shown(popup);
        CImageParaBean read;
        EXPECT_EQ(popup.GetImagePara(read), 0);
        EXPECT_EQ(Fields(read), Fields(record));
        EXPECT_EQ(Shown(popup), before) << "reading changes no control";
        // contrastBlur is checked for mode 2 only, so mode 1 is shown by the other radio button.
        EXPECT_EQ(popup.findChild<QRadioButton*>(QStringLiteral("contrastBlur"))->isChecked(),
                  record.m_nDynamicContrast == 2);
    }

    // A fresh window reads the defaults back; every default fits the sliders' range.
    VideoImageAjust popup(nullptr);
    // A window that has loaded nothing reports no changes yet.
    EXPECT_EQ(popup.GetChangeCount(), 0);
    CImageParaBean fresh;
    popup.SetImagePara(defaults, 0);
    popup.GetImagePara(fresh);
    EXPECT_EQ(Fields(fresh), Fields(defaults));
    // The defaults with all five switches on, so every level is read from an enabled control.
    CImageParaBean on = defaults;
    on.m_nAdjustImage = 1;
    on.m_nStaticClear = 1;
    on.m_nSharpness = 1;
    on.m_nAntiShake = 1;
    on.m_nDynamicContrast = 1;
    popup.SetImagePara(on, 0);
    CImageParaBean read;
    popup.GetImagePara(read);
    EXPECT_EQ(Fields(read), Fields(on));
    // With the default levels loaded, the brightness slider shows 100.
    EXPECT_EQ(popup.findChild<QSlider*>(QStringLiteral("sldBright"))->value(), 100);
    // Loading the defaults again turns each switch off. Because expected, built from on, equals
    // defaults, the two records differ only in these five switches.
    popup.SetImagePara(defaults, 0);
    popup.GetImagePara(read);
    CImageParaBean expected = on;
    expected.m_nAdjustImage = 0;
    expected.m_nDynamicContrast = 0;
    expected.m_nStaticClear = 0;
    expected.m_nSharpness = 0;
    expected.m_nAntiShake = 0;
    EXPECT_EQ(Fields(read), Fields(expected));
    EXPECT_EQ(Fields(read), Fields(defaults));
}

TEST_F(VideoImageAjustTest, EachBoxSwitchesExactlyItsGroup)
{
    // Each enable box mapped to the controls it should switch; every control outside its group
    // must stay disabled.
    const std::map<std::string, std::vector<std::string>> groups = {
        {"EnableAjustImg", {"sldBright", "sldSaturation", "sldContrast", "sldHue", "sldGamma"}},
        {"EnableDynamicContrast", {"contrastBright", "contrastBlur", "sldIntensity"}},
        {"EnableStaticClear", {"sldStaticClear"}},
        {"EnableSharpeness", {"sldSharpeness"}},
        {"EnableAntishake", {"sldReference", "sldInterframe"}},
    };
    for (const auto& group : groups) {
        VideoImageAjust popup(nullptr);
        popup.show();
        auto* box = popup.findChild<QCheckBox*>(QString::fromStdString(group.first));
        ASSERT_NE(box, nullptr) << group.first;
        // The count before any click; the clicks below must add exactly two.
        const int changes = popup.GetChangeCount();
        // The box starts unchecked in a fresh window. The first click checks it and enables only
        // its group; the second unchecks it and disables the group again.
        for (const bool on : {true, false}) {
            QTest::mouseClick(box, Qt::LeftButton);
            EXPECT_EQ(box->isChecked(), on);
            for (const char* name : kControls) {
                const bool member = std::find(group.second.begin(), group.second.end(), name) != group.second.end();
                EXPECT_EQ(popup.findChild<QWidget*>(QLatin1String(name))->isEnabled(), member && on)
                    << group.first << " " << name;
            }
        }
        // Checking and then unchecking the box each count as a change.
        EXPECT_EQ(popup.GetChangeCount(), changes + 2) << "each press counts";
    }
}

TEST_F(VideoImageAjustTest, DeactivationHidesAndKeepsTheValues)
{
    VideoImageAjust popup(nullptr);
    EXPECT_EQ(popup.windowTitle(), QStringLiteral("Visual Effects"));
    CImageParaBean record;
    record.RestoreDefaultValue();
    record.m_nAdjustImage = 1;
    record.m_nBrightness = 150;
    popup.SetImagePara(record, 0);
    popup.show();
    // Sends the event straight to the window, so the test needs no real focus change.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&popup, &deactivate);
    EXPECT_TRUE(popup.isHidden());
    // Shown again, the window still reads back the record it was given before it was hidden.
    popup.show();
    CImageParaBean read;
    popup.GetImagePara(read);
    EXPECT_EQ(Fields(read), Fields(record));
}

}  // namespace
