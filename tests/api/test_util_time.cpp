/*
 * Checks that AppendTimeString appends the local time, formatted by a printf-style pattern, to the
 * string it is given.
 */
#include "api/api_util.h"

#include <gtest/gtest.h>

TEST(UtilTimeStamp, AppendsTheFormattedLocalTime)
{
    std::string out = "prefix ";
    CCommonUtil::AppendTimeString("%04d-%02d-%02d %02d:%02d:%02d.%03d", out);
    // 23 = 4+1+2+1+2+1+2+1+2+1+2+1+3 from the pattern's fields and separators.
    EXPECT_EQ(out.size(), 7u + 23u);

    std::string stamp;
    CCommonUtil::AppendTimeString(0, "%04d%02d%02d%02d%02d%02d", stamp);
    EXPECT_EQ(stamp.size(), 14u);

    std::string untouched = "x";
    CCommonUtil::AppendTimeString(nullptr, untouched);
    // Neither overload touches the string when its pattern is null.
    CCommonUtil::AppendTimeString(0, nullptr, untouched);
    EXPECT_EQ(untouched, "x");

    std::string longStamp;  // cut at 62 characters
    CCommonUtil::AppendTimeString(std::string(80, 'a').c_str(), longStamp);
    EXPECT_EQ(longStamp.size(), 62u);
}
