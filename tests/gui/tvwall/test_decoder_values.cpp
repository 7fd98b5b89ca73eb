// The decoder dialogs' value types, without widgets: the checks and the port clamp of the decoder
// dialog, a decoder's channel rows and the output format texts.

#include "gui/tvwall/decoder_channels.h"
#include "gui/tvwall/decoder_chn_config.h"
#include "gui/tvwall/dev_decoder_info_check.h"

#include <gtest/gtest.h>

// Check reports only the first empty field, in the order name, address, user. A field of spaces
// counts as filled, so the case of single spaces passes. The port and the password are never
// reported: the case with "pw" but no user still gives kNoUser, and an empty port with a user
// gives kOk.
TEST(DecoderInfoCheck, FirstEmptyFieldIsReportedInOrderAndSpacesCount)
{
    using Check = DevDecoderInfoCheck;
    // Each case gives the five fields in the order name, address, port, user, password, followed
    // by the code Check should return.
    const struct {
        Check::Fields fields;
        int expected;
    } cases[] = {
        {{"", "", "80", "", ""}, Check::kNoName},
        {{"Dec", "", "80", "", ""}, Check::kNoAddress},
        {{"Dec", "127.0.40.1", "80", "", "pw"}, Check::kNoUser},
        {{" ", " ", "80", " ", ""}, Check::kOk},
        {{"Dec", "dec.local", "", "admin", ""}, Check::kOk},
    };
    for (const auto& c : cases) {
        // The streamed name and address tell which case failed, since the cases have no labels.
        EXPECT_EQ(Check::Check(c.fields), c.expected)
            << c.fields.name.toStdString() << "|" << c.fields.address.toStdString();
    }
}

TEST(DecoderInfoCheck, PortIsClampedAsTheFieldDoesAndTheRecordIsADecoder)
{
    // ClampPort turns text that is not a number, or is below 1, into 1 and caps anything above
    // 65535. For example "x1" and "" give 1, "70000" gives 65535, and "8000" stays 8000.
    const std::pair<QString, int> ports[] = {{"0", 1}, {"", 1}, {"x1", 1}, {"70000", 65535}, {"8000", 8000}};
    for (const auto& p : ports) {
        EXPECT_EQ(DevDecoderInfoCheck::ClampPort(p.first), p.second) << p.first.toStdString();
    }
    CDeviceBean base;
    base.m_nDevId = 12;
    base.m_nDevType = -1;
    // Fill keeps the base record's id, sets the type to 80 whatever the base held, and passes the
    // port text through the same clamp, so "70000" is stored as 65535.
    const CDeviceBean filled = DevDecoderInfoCheck::Fill(base, {"Wall A", "127.0.40.1", "70000", "admin", ""});
    EXPECT_EQ(filled.m_nDevId, 12);
    EXPECT_EQ(filled.m_nDevType, 80);
    EXPECT_EQ(filled.m_nPort, 65535);
    EXPECT_EQ(filled.m_strName, "Wall A");
    EXPECT_EQ(filled.m_strIp, "127.0.40.1");
    EXPECT_EQ(filled.m_strUser, "admin");
    EXPECT_TRUE(filled.m_strPswd.empty());
}

TEST(DecoderChannelRows, ValueIsDeviceAndIndexTextCountsFromOne)
{
    // Each row's value packs the device id into the upper 32 bits and the zero-based index into
    // the lower 32. Row 1 of device 5 is therefore (5 << 32) | 1 = 21474836481, while its text
    // counts from one and reads "2".
    const QList<CTreeItemBean> rows = DecoderChannels::Records(5, 3);
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows.at(i).m_oValue.userType(), static_cast<int>(QMetaType::ULongLong));
        EXPECT_EQ(rows.at(i).m_oValue.toULongLong(), (5ULL << 32) | static_cast<unsigned long long>(i));
        EXPECT_EQ(rows.at(i).m_strText, QString::number(i + 1));
        EXPECT_EQ(rows.at(i).m_nKind, 2);
    }
    // A count of zero or below gives no rows rather than failing.
    EXPECT_TRUE(DecoderChannels::Records(5, 0).isEmpty());
    EXPECT_TRUE(DecoderChannels::Records(5, -4).isEmpty());
    // A device id above 2^31 keeps its 32 bits.
    const VY_ULONGLONG high = DecoderChannels::ChannelId(-2, 7);
    // DeviceOf reads the upper half back as a signed int, so -2 survives the round trip through
    // 0xFFFFFFFE.
    EXPECT_EQ(high, (0xFFFFFFFEULL << 32) | 7ULL);
    EXPECT_EQ(DecoderChannels::DeviceOf(high), -2);
    EXPECT_EQ(DecoderChannels::IndexOf(high), 7);
}

TEST(DecoderFormats, EveryCodeHasItsTextAndOthersNone)
{
    // The table is indexed by format code, so entry n is the text FormatText must return for code
    // n.
    const char* const expected[] = {"PAL",      "NTSC",     "720P@24",  "720P@25",  "720P@30",  "720P@50",  "720P@60",
                                    "1080I@48", "1080I@50", "1080I@60", "1080P@24", "1080P@25", "1080P@30", "1080P@50",
                                    "1080P@60", "XGA60",    "SXGA60",   "UXGA60",   "SXGAP60",  "WXGA60",   "WSXGA60"};
    for (int code = 0; code < 21; ++code) {
        EXPECT_EQ(DecoderChnConfig::FormatText(code), QString::fromLatin1(expected[code])) << code;
    }
    // The codes just outside 0..20 on either side give an empty text.
    EXPECT_TRUE(DecoderChnConfig::FormatText(21).isEmpty());
    EXPECT_TRUE(DecoderChnConfig::FormatText(-1).isEmpty());
}
