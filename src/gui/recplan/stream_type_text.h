#pragma once

#include <QString>

// Stream types of a store source: 0 main, 1 sub, 2 third, 255 automatic; -1 means none chosen.
enum StreamType {
    kStreamNone = -1,
    kStreamMain = 0,
    kStreamSub = 1,
    kStreamThird = 2,
    kStreamAuto = 255,
};

// The translated name of a stream type (context "CStorageCapacityDlg"): "Main Stream", "Sub Stream",
// "Third Stream", "Auto"; any other type gives an empty text. Returned by value, so two calls never
// share one buffer.
QString StreamTypeToText(int type);
