#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// What one row of a device, group or camera tree stands for. The value identifies the row: an int
// (group id, device type, decoder id) or an unsigned 64-bit number (camera id: group id in the high
// half, device id in the low half); several operations compare it together with its QVariant type.
class CTreeItemBean
{
public:
    // A device state in which a camera row counts as online; any other counts as offline.
    static bool IsOnlineState(int state) { return state == 0 || state == 2014; }

    // Row kinds.
    static constexpr int kKindUnset = -1;
    static constexpr int kKindGroup = 0;
    static constexpr int kKindCamera = 1;
    static constexpr int kKindDecoderChannel = 2;

    CTreeItemBean();
    CTreeItemBean(const CTreeItemBean& other);
    CTreeItemBean& operator=(const CTreeItemBean& other);
    virtual ~CTreeItemBean();

    // Equal when all seven fields are.
    bool operator==(const CTreeItemBean& other) const;
    bool operator!=(const CTreeItemBean& other) const { return !(*this == other); }

    QVariant m_oValue;
    QString m_strText;
    // Group rows: the device the group is bound to, -1 for none.
    int m_nOwnerDevice = -1;
    // Camera rows: the state of the camera's device.
    int m_nDeviceState = -1;
    // Carried, copied and compared only.
    int m_nSpare = 0;
    // A camera's stream captions, filled when its menu first needs them.
    QStringList m_oCaptions;
    int m_nKind = kKindUnset;
};
