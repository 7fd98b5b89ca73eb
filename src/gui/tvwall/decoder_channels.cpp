#include "gui/tvwall/decoder_channels.h"

#include <QString>
#include <QVariant>

VY_ULONGLONG DecoderChannels::ChannelId(int deviceId, int index)
{
    return (static_cast<VY_ULONGLONG>(static_cast<quint32>(deviceId)) << 32) |
           static_cast<VY_ULONGLONG>(static_cast<quint32>(index));
}

int DecoderChannels::DeviceOf(VY_ULONGLONG channel)
{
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
        record.m_oValue = QVariant(static_cast<qulonglong>(ChannelId(deviceId, index)));
        record.m_strText = QString::number(index + 1);
        record.m_nKind = CTreeItemBean::kKindDecoderChannel;
        records.append(record);
    }
    return records;
}
