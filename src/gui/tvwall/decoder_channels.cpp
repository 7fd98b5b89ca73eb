/*
 * Packs a decoder id and an output index into one 64-bit channel id and unpacks it again, and
 * builds tree records for decoders and their outputs. AddDecoder looks the device up in the
 * service, fills the caller's template node and adds it at the top of the model. For an online
 * decoder it then puts the output records from Records into channels, and the caller adds those
 * under the returned node.
 */
#include "gui/tvwall/decoder_channels.h"

#include "api/api_service.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "records/api_data_device.h"

#include <QString>
#include <QVariant>

VY_ULONGLONG DecoderChannels::ChannelId(int deviceId, int index)
{
    // Each half passes through quint32 first, so a negative int fills only its own 32 bits and
    // never sign-extends into the device half. For example, device 3 with index 1 gives
    // 0x0000000300000001.
    return (static_cast<VY_ULONGLONG>(static_cast<quint32>(deviceId)) << 32) |
           static_cast<VY_ULONGLONG>(static_cast<quint32>(index));
}

int DecoderChannels::DeviceOf(VY_ULONGLONG channel)
{
    // DeviceOf and IndexOf undo ChannelId: for ChannelId(3, 1), DeviceOf gives 3 and IndexOf gives
    // 1.
    return static_cast<int>(static_cast<quint32>(channel >> 32));
}

int DecoderChannels::IndexOf(VY_ULONGLONG channel)
{
    return static_cast<int>(static_cast<quint32>(channel & 0xFFFFFFFFULL));
}

QList<CTreeItemBean> DecoderChannels::Records(int deviceId, int count)
{
    QList<CTreeItemBean> records;
    for (int index = 0; index < count; ++index) {
        CTreeItemBean record;
        // Stored as qulonglong so the tree value keeps all 64 bits and reads back with
        // toULongLong.
        record.m_oValue = QVariant(static_cast<qulonglong>(ChannelId(deviceId, index)));
        // The shown text counts from 1, so output 0 reads "1".
        record.m_strText = QString::number(index + 1);
        record.m_nKind = CTreeItemBean::kKindDecoderChannel;
        records.append(record);
    }
    return records;
}

TreeNode* DecoderChannels::AddDecoder(TreeModel* model, TreeNode* deviceTemplate, int deviceId,
                                      QList<CTreeItemBean>* channels)
{
    CServiceManager* service = CServiceManager::GetInstance();
    CDeviceBean device;
    if (service->DevGetElement(deviceId, device) != 0) {
        return nullptr;
    }
    CTreeItemBean record;
    record.m_oValue = QVariant(deviceId);
    record.m_strText = QString::fromUtf8(device.m_strName.c_str());
    // The caller's template is refilled on each call, so one template serves every decoder.
    deviceTemplate->SetBean(record);
    const bool online = CTreeItemBean::IsOnlineState(device.m_nState);
    deviceTemplate->SetIcon(online ? QStringLiteral(":/png/decoder.png") : QStringLiteral(":/png/decoder_offline.png"));
    // A nullptr parent puts the decoder row at the top level.
    TreeNode* deviceNode = model->AddNode(deviceTemplate, nullptr);
    int count = 0;
    // An offline decoder, or a failed count query, leaves channels as the caller passed it in.
    if (online && service->DevGetChannelNum(deviceId, &count) == 0) {
        *channels = Records(deviceId, count);
    }
    return deviceNode;
}
