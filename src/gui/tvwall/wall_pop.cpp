/*
 * Sends operator messages to the shared pop-up list; Error looks up the text for a service code
 * first.
 */
#include "gui/tvwall/wall_pop.h"

#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"

void WallPop::Error(int code)
{
    Post(0, TxtErrCode::GetInstance()->GetText(code));
}

void WallPop::Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}
