/*
 * Supplies the keyboard camera table's header and its name and stream cells; CellText returns
 * empty for the other columns. The stream names are fixed in the constructor. Camera names are
 * read from the service on every call, so a renamed camera shows its new name the next time its
 * cell is read.
 */
#include "gui/keyboard/camera_info_model_ex.h"

#include "api/api_service.h"
#include "gui/common/table_view_ex.h"
#include "records/api_data_device.h"

CameraInfoModelEx::CameraInfoModelEx(TableViewEx* view, QList<CNetKBCameraInfo>* rows, QObject* parent)
    : KeyboardNumberModel(view, rows, kColumnCount, parent)
{
    // The header texts follow kCheckColumn to kStreamColumn in order, and the check column shows a
    // check-mark sign.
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
    // Any nonzero result gives an empty name and no error message.
    if (CServiceManager::GetInstance()->GroupGetCamera(cameraId, camera) != 0) {
        return QString();
    }
    // The stored name is decoded as UTF-8.
    return QString::fromUtf8(camera.m_strName.c_str());
}

QString CameraInfoModelEx::CellText(const CNetKBCameraInfo& entry, int column) const
{
    switch (column) {
        case kNameColumn:
            return CameraName(entry.m_ullCameraId);
        case kStreamColumn:
            return StreamName(entry.m_nStream);
        default:
            return QString();
    }
}
