#include "gui/keyboard/dc_info_model_ex.h"

#include "api/api_service.h"
#include "gui/common/table_view_ex.h"
#include "records/api_data_device.h"

#include <QColor>

namespace {
const QColor kTextColour(0x2D, 0x2D, 0x2D);
}  // namespace

DCInfoModelEx::DCInfoModelEx(TableViewEx* view, QList<CNetKBChannelInfo>* rows, QObject* parent)
    : IdCheckModelEx(
          view, rows, [](const CNetKBChannelInfo& row) { return row.m_nNumber; }, CheckInput::kExactStates, parent)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Keyboard No."), tr("Decoder Channel")});
}

DCInfoModelEx::~DCInfoModelEx() = default;

QString DCInfoModelEx::ChannelText(unsigned long long channelId)
{
    const int deviceId = static_cast<int>(static_cast<quint32>(channelId >> 32));
    const quint32 index = static_cast<quint32>(channelId & 0xFFFFFFFFULL);
    CDeviceBean device;
    QString name;
    if (CServiceManager::GetInstance()->DevGetElement(deviceId, device) == 0) {
        name = QString::fromUtf8(device.m_strName.c_str());
    }
    return QStringLiteral("%1-%2").arg(name).arg(index);
}

int DCInfoModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DCInfoModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) {
        return QVariant();
    }
    const CNetKBChannelInfo& entry = m_oRows.At(index.row());
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case kNumberColumn:
                    return entry.m_nNumber;
                case kChannelColumn:
                    return ChannelText(entry.m_ullChannelId);
                default:
                    return QString();
            }
        case Qt::CheckStateRole:
            if (index.column() == kCheckColumn) {
                return m_oRows.CheckStateAt(index.row());
            }
            return QVariant();
        case Qt::ForegroundRole:
            return kTextColour;
        default:
            return ModelEx::data(index, role);
    }
}
