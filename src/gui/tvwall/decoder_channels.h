#pragma once

#include "common/common_types.h"
#include "gui/common/tree_item_bean.h"

#include <QList>

class TreeModel;
class TreeNode;

// The output channels of a decoder as tree rows, apart from the widgets: the decoder panel and the
// keyboard's channel choice build their channel rows from these records.
class DecoderChannels
{
public:
    // The channel id of output index (from 0) of a decoder: the device id in the high 32 bits.
    static VY_ULONGLONG ChannelId(int deviceId, int index);
    static int DeviceOf(VY_ULONGLONG channel);
    static int IndexOf(VY_ULONGLONG channel);

    // One record per output 0 .. count - 1: value the channel id (unsigned 64-bit), text index + 1,
    // kind 2. None for a count below 1.
    static QList<CTreeItemBean> Records(int deviceId, int count);

    // A decoder's row at the top of model, made from deviceTemplate (value the device id, text its
    // name, the online or offline decoder icon); its output records (Records) into channels when the
    // decoder is online and the service tells its output count, none otherwise. nullptr, with
    // nothing added, when the service has no such device.
    static TreeNode* AddDecoder(TreeModel* model, TreeNode* deviceTemplate, int deviceId,
                                QList<CTreeItemBean>* channels);
};
