#include "gui/keyboard/camera_info_model_ex.h"

#include "api/api_service.h"
#include "gui/common/table_view_ex.h"
#include "records/api_data_device.h"

#include <QColor>

namespace {
const QColor kTextColour(0x2D, 0x2D, 0x2D);
}  // namespace

CameraInfoModelEx::CameraInfoModelEx(TableViewEx* view, QList<CNetKBCameraInfo>* rows, QObject* parent)
    : IdCheckModelEx(
          view, rows, [](const CNetKBCameraInfo& row) { return row.m_nNumber; }, CheckInput::kExactStates, parent)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Keyboard No."), tr("Name"), tr("Stream Type")});
    m_oStreamNames.insert(0, tr("Main Stream"));
    m_oStreamNames.insert(1, tr("Sub Stream"));
    m_oStreamNames.insert(2, tr("Third Stream"));
}

CameraInfoModelEx::~CameraInfoModelEx() = default;

QString CameraInfoModelEx::StreamName(int stream) const
{
    return m_oStreamNames.value(stream);
}

QString CameraInfoModelEx::CameraName(unsigned long long cameraId)
{
    CCameraBean camera;
    if (CServiceManager::GetInstance()->GroupGetCamera(cameraId, camera) != 0) {
        return QString();
    }
    return QString::fromUtf8(camera.m_strName.c_str());
}

int CameraInfoModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CameraInfoModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) {
        return QVariant();
    }
    const CNetKBCameraInfo& entry = m_oRows.At(index.row());
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case kNumberColumn:
                    return entry.m_nNumber;
                case kNameColumn:
                    return CameraName(entry.m_ullCameraId);
                case kStreamColumn:
                    return StreamName(entry.m_nStream);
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
