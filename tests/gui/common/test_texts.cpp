// The result-code and operation-log text tables; the group lines as the service writes them.
#include "gui/common/txt_err_code.h"
#include "gui/common/txt_log_str.h"
#include "gui/common/txt_rc.h"

#include "api/api_service.h"
#include "records/api_data_tables.h"
#include "records/api_data_user.h"
#include "support/vym_gui_env.h"

#include <list>

#include <gtest/gtest.h>

namespace {

// Expected texts include non-Latin-1 characters, so they are read as UTF-8.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace

TEST(TxtErrCodeTest, KnownCodesGiveTheirMessagesOthersTheUnknownText)
{
    TxtErrCode* texts = TxtErrCode::GetInstance();
    // GetInstance hands back the same object on every call.
    ASSERT_EQ(texts, TxtErrCode::GetInstance());
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {1, "Failed."},
        {16, "No more channels are allowed."},
        {1003, "Database operation exception."},
        {2004, "Connecting..."},
        {2042, "Failed to send the email. Please check the recipient's address."},
        {2056, "Invalid window number. "},
        {5094, "Failed."},
        {8020, "Capacity is full."},
        // No entry: 0, negatives, gaps inside the families, the ends of the families.
        {0, "Unknown error(0)."},
        {-1, "Unknown error(-1)."},
        {17, "Unknown error(17)."},
        {2007, "Unknown error(2007)."},
        {5017, "Unknown error(5017)."},
        {8021, "Unknown error(8021)."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(texts->GetText(c.code), Utf8(c.text)) << c.code;
    }
}

// For a code, the inline text is its message with the first letter lowered and one final full stop
// dropped, so "Unknown error(12345)." becomes "unknown error(12345)". The message for 2056 ends in
// ". ", with a trailing space, so its full stop is not the last character and stays.
TEST(TxtErrCodeTest, InlineTextOfCodes)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {12345, "unknown error(12345)"},
        {-1, "unknown error(-1)"},
        {2004, "connecting..."},
        {2009, "incorrect device password"},
        {6, "i/O failed"},
        {5015, "sDK not initialized"},
        {15, "Storage in MJPEG and JPEG format is not supported. Please check the video compression format."},
        {2040, "Failed to connect to the SMTP server. Please check server settings."},
        {2056, "invalid window number. "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxtErrCode::GetInstance()->GetInlineText(c.code), Utf8(c.text)) << c.code;
    }
}

// As these cases show, a single sentence loses its final full stop, or ideographic full stop, and
// its first letter is lowered. A text with several sentences comes back unchanged. An ellipsis
// does not end the sentence it sits in.
TEST(TxtErrCodeTest, InlineTextOfTranslatedShapes)
{
    const struct {
        const char* text;
        const char* inlined;
    } cases[] = {
        {"", ""},
        {".", ""},
        {"A.", "a"},
        {"already lower.", "already lower"},
        {"No stop", "no stop"},
        {"Wait...", "wait..."},
        {"Wait... Done", "wait... Done"},              // three dots, one of them an ellipsis: one sentence
        {"Wait.... Done", "Wait.... Done"},            // four dots: several
        {"One. Two.", "One. Two."},                    // two dots: several
        {"Éclair.", "éclair"},                         // any upper-case letter
        {"1 failed.", "1 failed"},                     // nothing to lower
        {"设备离线。", "设备离线"},                    // ideographic full stop
        {"设备离线。请重试。", "设备离线。请重试。"},  // two of them: several
        {"Ende。", "ende"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxtErrCode::InlineText(Utf8(c.text)), Utf8(c.inlined)) << c.text;
    }
}

TEST(TxtLogStrTest, TextsKeepTheirPlaceholdersForTheCaller)
{
    TxtLogStr* texts = TxtLogStr::GetInstance();
    ASSERT_EQ(texts, TxtLogStr::GetInstance());

    // %2 comes before %1: arg() fills by number, not by position.
    const QString preset = texts->GetText(61);
    EXPECT_EQ(preset, QStringLiteral("set preset(%2) for device[%1]"));
    EXPECT_EQ(preset.arg(QStringLiteral("cam 1")).arg(QStringLiteral("Door")),
              QStringLiteral("set preset(Door) for device[cam 1]"));

    // Codes without a text, such as 118 and -1, give an empty string.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "User %1 login, result: succeeded"},
        {3, "add device(%1)(%2)"},
        {6, "add group(%1)"},
        {7, "edit group(%1)"},
        {8, "delete group(%1)"},
        {9, "add user(%1)(%2)"},
        {64, "set home position(%2) for device[%1] "},
        {117, "alarm-triggered playing on video wall(%1)"},
        {118, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(texts->GetText(c.code), Utf8(c.text)) << c.code;
    }
}

class TxtLogStrServiceTest : public GuiTest
{
protected:
    // The sentence of the one log row of a code, filled as the log page fills it.
    QString LineOf(int code)
    {
        QString where;
        // Builds a where clause matching the code in the fl_log_str column.
        EXPECT_EQ(TxtRc::AddIntCondition(QStringLiteral("fl_log_str"), code, where), TxtRc::kOk);
        unsigned count = 0;
        // The query returns only a count; LogGetElement then fetches rows 0 to count.
        EXPECT_EQ(Service()->LogQueryElement(where.toUtf8().constData(), &count), 0);
        std::list<CLogBean> rows;
        EXPECT_EQ(Service()->LogGetElement(0, count, rows), 0);
        if (rows.size() != 1) {
            // A wrong row count comes back as text, so the failure message shows how many rows
            // there were.
            return QStringLiteral("%1 rows").arg(rows.size());
        }
        // The group name is stored in m_strDevName, not in m_strParam, and it fills the %1 of the
        // text.
        EXPECT_EQ(rows.front().m_strParam, "") << code;
        return TxtLogStr::GetInstance()->GetText(code).arg(QString::fromStdString(rows.front().m_strDevName));
    }
};

TEST_F(TxtLogStrServiceTest, GroupLinesNameTheGroup)
{
    ASSERT_EQ(LoginAdmin(), 0);
    CGroupBean group;
    group.m_nDevId = -1;
    group.m_strName = "Lobby";
    ASSERT_EQ(Service()->GroupAddElement(group), 0);
    // Adding a group writes one log row under code 6; the edit and delete below write codes 7 and
    // 8.
    EXPECT_EQ(LineOf(6), QStringLiteral("add group(Lobby)"));

    group.m_strName = "Hall";
    ASSERT_EQ(Service()->GroupModifyElement(group), 0);
    EXPECT_EQ(LineOf(7), QStringLiteral("edit group(Hall)"));

    ASSERT_EQ(Service()->GroupDelElement(group.m_nGroupId), 0);
    EXPECT_EQ(LineOf(8), QStringLiteral("delete group(Hall)"));
}
