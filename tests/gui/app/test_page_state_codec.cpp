// The per-user page state texts: windows to "LastOpenPage" and "CurrentPage" and back.

#include "gui/app/page_state_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A window as text, "ids|current", for short expectations.
std::string Show(const QList<PageWindowState>& windows)
{
    std::string text;
    for (const PageWindowState& window : windows) {
        if (!text.empty()) {
            text += " ";
        }
        for (int i = 0; i < window.ids.size(); ++i) {
            text += (i > 0 ? "," : "") + std::to_string(window.ids[i]);
        }
        text += "|" + std::to_string(window.current);
    }
    return text;
}

}  // namespace

TEST(PageStateCodecTest, DecodesWindowsAsTheFrameRestoresThem)
{
    const struct {
        const char* lastOpen;
        const char* current;
        const char* windows;
    } cases[] = {
        {"0_1_2%10_11", "2%11", "0,1,2|2 10,11|11"},
        // Nothing stored: the home page alone, current.
        {"", "", "0|0"},
        // Fewer current ids than segments: only as many windows.
        {"0_1%10_11%12", "1", "0,1|1"},
        {"0_1%10", "1%10%12", "0,1|1 10|10"},
        // A part that is no number is 0; an empty segment holds the home page.
        {"0_x_2%", "b%", "0,0,2|0 0|0"},
        {"0__3", "3", "0,0,3|3"},
        // 9 is a dialog and 13 names no page: dropped, and as current ids they show nothing.
        {"0_9_13_-1_3", "9", "0,3|-1"},
        {"0%10", "2%13", "0|2 10|-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lastOpen) + " / " + c.current);
        QList<PageWindowState> windows;
        ASSERT_EQ(PageStateCodec::Decode(QString::fromLatin1(c.lastOpen), QString::fromLatin1(c.current), windows),
                  PageStateCodec::kOk);
        EXPECT_EQ(Show(windows), c.windows);
    }
}

TEST(PageStateCodecTest, EncodesMainWindowFirstAndRoundTrips)
{
    const QList<PageWindowState> windows = {{{0, 1, 2}, 2}, {{10, 11}, 11}, {{3}, 3}};
    QString lastOpen;
    QString current;
    ASSERT_EQ(PageStateCodec::Encode(windows, lastOpen, current), PageStateCodec::kOk);
    EXPECT_EQ(lastOpen.toStdString(), "0_1_2%10_11%3");
    EXPECT_EQ(current.toStdString(), "2%11%3");

    QList<PageWindowState> decoded;
    ASSERT_EQ(PageStateCodec::Decode(lastOpen, current, decoded), PageStateCodec::kOk);
    EXPECT_EQ(Show(decoded), Show(windows));

    EXPECT_EQ(PageStateCodec::Encode({}, lastOpen, current), PageStateCodec::kErrNoWindow);
    EXPECT_EQ(lastOpen.toStdString(), "0_1_2%10_11%3");
}
