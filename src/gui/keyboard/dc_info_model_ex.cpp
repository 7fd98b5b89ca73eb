/*
 * Fills the decoder channel table's cells on top of KeyboardNumberModel, which takes the view, the
 * panel's rows and the column count. Here only the channel column gets text, built from the
 * entry's packed channel id; every other column gets an empty string from CellText.
 */
#include "gui/keyboard/dc_info_model_ex.h"

#include "api/api_service.h"
#include "gui/common/table_view_ex.h"
#include "records/api_data_device.h"

DCInfoModelEx::DCInfoModelEx(TableViewEx* view, QList<CNetKBChannelInfo>* rows, QObject* parent)
    : KeyboardNumberModel(view, rows, kColumnCount, parent)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Keyboard No."), tr("Decoder Channel")});
}

DCInfoModelEx::~DCInfoModelEx() = default;

QString DCInfoModelEx::ChannelText(unsigned long long channelId)
{
    // The high 32 bits are the decoder's device id and the low 32 bits the channel index:
    // 0x0000000500000003 gives device 5 and "<name of device 5>-3", or just "-3" when the service
    // has no device 5.
    const int deviceId = static_cast<int>(static_cast<quint32>(channelId >> 32));
    const quint32 index = static_cast<quint32>(channelId & 0xFFFFFFFFULL);
    CDeviceBean device;
    QString name;
    if (CServiceManager::GetInstance()->DevGetElement(deviceId, device) == 0) {
        name = QString::fromUtf8(device.m_strName.c_str());
    }
    return QStringLiteral("%1-%2").arg(name).arg(index);
}

QString DCInfoModelEx::CellText(const CNetKBChannelInfo& entry, int column) const
{
    return column == kChannelColumn ? ChannelText(entry.m_ullChannelId) : QString();
}
