#pragma once

#include "gui/keyboard/keyboard_number_model.h"
#include "records/api_data_misc.h"

#include <QList>
#include <QMap>
#include <QString>

class TableViewEx;

// The keyboard camera table: keyboard number, camera name (read from the service at each need) and
// stream of the panel's entries (read in place; the panel owns them). Checks belong to keyboard
// numbers, so they follow an entry through sorting and reloads.
class CameraInfoModelEx : public KeyboardNumberModel<CNetKBCameraInfo>
{
    Q_OBJECT

public:
    enum Column { kCheckColumn = 0, kNumberColumn, kNameColumn, kStreamColumn, kColumnCount };

    CameraInfoModelEx(TableViewEx* view, QList<CNetKBCameraInfo>* rows, QObject* parent = nullptr);
    ~CameraInfoModelEx() override;

    // "Main Stream", "Sub Stream", "Third Stream" for 0, 1, 2; empty for any other type.
    QString StreamName(int stream) const;
    // The camera's name as the service has it; empty when no group holds the camera.
    static QString CameraName(unsigned long long cameraId);

protected:
    QString CellText(const CNetKBCameraInfo& entry, int column) const override;

private:
    QMap<int, QString> m_oStreamNames;
};
