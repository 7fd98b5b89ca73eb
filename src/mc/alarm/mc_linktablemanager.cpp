/*
 * Implements CLinkTableUtil: header lookups in tbl_alarmlink, device name lookups in the device
 * registry, and ConditionOf. QueryElement uses ConditionOf to reduce a caller's statement to the
 * filter that ReadRows takes. The parser works on a copy of the text. It drops leading blanks and
 * matches keywords case-insensitively, and only as whole words.
 */
#include "mc/alarm/mc_linktablemanager.h"

#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"

#include <cctype>
#include <cstring>

namespace {

// Removes leading whitespace in place; empty or all-blank text ends up empty.
void SkipBlanks(std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    text.erase(0, i);
}

bool StartsWithWord(const std::string& text, const char* word)
{
    const size_t length = std::strlen(word);
    if (text.size() < length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(word[i]))) {
            return false;
        }
    }
    // The word must end there: "tbl_linkstore" is no prefix of "tbl_linkstore2".
    return text.size() == length ||
           !(std::isalnum(static_cast<unsigned char>(text[length])) != 0 || text[length] == '_');
}

bool TakeWord(std::string& text, const char* word)
{
    if (!StartsWithWord(text, word)) {
        return false;
    }
    text.erase(0, std::strlen(word));
    return true;
}

}  // namespace

int CLinkTableUtil::ReadHeader(int linkId, int& devId, int& kindMask)
{
    // The defaults are set before any step can fail, so a missing header row and a failure both
    // leave -1 and 0.
    devId = -1;
    kindMask = 0;
    IConnection* connection = CDbManager::GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    CDbStatementPtr statement(connection, connection->OpenStatement("SELECT fl_dev_id, fl_link_type FROM "
                                                                    "tbl_alarmlink WHERE fl_link_id=$1"));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    statement->SetLong(1, linkId);
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        VYM_ERROR("ExecuteQuery failed");
        return DB_ERR_STATEMENT;
    }
    // Only the first header row of the link id is read.
    if (rows->Next() != 0) {
        devId = rows->GetLong("fl_dev_id");
        kindMask = rows->GetLong("fl_link_type");
    }
    return 0;
}

int CLinkTableUtil::SourceDevice(int linkId, int& devId)
{
    int kindMask = 0;
    return ReadHeader(linkId, devId, kindMask);
}

int CLinkTableUtil::DeviceName(int devId, std::string& name)
{
    // Held while its name is copied, so the device cannot go in between.
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", devId);
        // 8 is the same value as the managers' kNotFound.
        return 8;
    }
    name = device->GetName();
    return 0;
}

bool CLinkTableUtil::ConditionOf(const char* text, const char* table, std::string& where)
{
    std::string rest(text);
    SkipBlanks(rest);
    // The SELECT prefix is optional, but when it is present it must be exactly "SELECT * FROM
    // <table>". For example, "select * from tbl_linkstore2" fails at the table word, and "SELECT
    // fl_dev_id FROM ..." fails at the star.
    if (TakeWord(rest, "SELECT")) {
        SkipBlanks(rest);
        if (rest.empty() || rest[0] != '*') {
            return false;
        }
        rest.erase(0, 1);
        SkipBlanks(rest);
        if (!TakeWord(rest, "FROM")) {
            return false;
        }
        SkipBlanks(rest);
        if (!TakeWord(rest, table)) {
            return false;
        }
    }
    SkipBlanks(rest);
    // After WHERE the rest is kept, including its leading blank: "SELECT * FROM tbl_linkstore
    // WHERE fl_link_id=3" gives " fl_link_id=3". Text that is empty or only blanks and semicolons
    // filters nothing. "ORDER BY fl_link_id" becomes "1 ORDER BY fl_link_id", so the condition
    // always holds. Any other text passes through as the condition.
    if (TakeWord(rest, "WHERE")) {
        where = rest;
    } else if (rest.empty() || rest.find_first_not_of(" \t\r\n;") == std::string::npos) {
        where.clear();
    } else if (StartsWithWord(rest, "ORDER") || StartsWithWord(rest, "LIMIT")) {
        where = "1 " + rest;
    } else {
        // A bare condition on the table.
        where = rest;
    }
    // Once the prefix checks pass, every branch above succeeds.
    return true;
}
