/*
 * Maps a cloud device state to its status text and colour, and a share's end time to text. Only
 * two states count as online; any other is an error code whose in-sentence text goes inside
 * "Offline(...)". The texts are translated in the CloudDevModelEx context.
 */
#include "gui/discovery/cloud_dev_status.h"

#include "gui/common/txt_err_code.h"
#include "gui/common/vy_palette.h"
#include "util/api_util.h"

#include <QCoreApplication>

bool CloudDevStatus::IsOnline(int state)
{
    return state == kStateOnline || state == kStateServerMode;
}

QString CloudDevStatus::Text(int state, bool ownTab)
{
    if (state == kStateOnline) {
        return QCoreApplication::translate("CloudDevModelEx", "Online");
    }
    if (state == kStateServerMode) {
        return QCoreApplication::translate("CloudDevModelEx", "Online(server mode)");
    }
    // E.g. state 4 in the own-devices tab shows 5023's text; in the other tab it stays 4.
    const int shown = ownTab && state == kStateNotSupported ? kTimedOut : state;
    return QCoreApplication::translate("CloudDevModelEx", "Offline(%1)")
        .arg(TxtErrCode::GetInstance()->GetInlineText(shown));
}

QColor CloudDevStatus::Colour(int state, bool checked)
{
    if (IsOnline(state)) {
        return VyPalette::kDeviceOnlineText;
    }
    return checked ? VyPalette::kDeviceOfflineCheckedText : VyPalette::kDeviceOfflineText;
}

QString CloudDevStatus::ValidUntil(int endTime)
{
    // The time formatter reads 0 as "now", which is no end at all.
    if (endTime == 0) {
        return QString();
    }
    return QString::fromStdString(CCommonUtil::GetLocalTimeString(endTime));
}
