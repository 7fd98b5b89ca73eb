/*
 * Maps each stream type to a display name translated through QCoreApplication under one fixed
 * context, so it needs no QObject to translate.
 */
#include "gui/recplan/stream_type_text.h"

#include <QCoreApplication>

QString StreamTypeToText(int type)
{
    switch (type) {
        case kStreamMain:
            return QCoreApplication::translate("CStorageCapacityDlg", "Main Stream");
        case kStreamSub:
            return QCoreApplication::translate("CStorageCapacityDlg", "Sub Stream");
        case kStreamThird:
            return QCoreApplication::translate("CStorageCapacityDlg", "Third Stream");
        case kStreamAuto:
            return QCoreApplication::translate("CStorageCapacityDlg", "Auto");
        default:
            // This includes kStreamNone (-1), which has no name.
            return QString();
    }
}
