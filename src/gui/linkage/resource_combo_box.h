#pragma once

#include <QComboBox>
#include <QString>

#include <list>

class CResourceBean;

// A combo box listing one device's resources (presets, alarm outputs), read afresh from the service
// every time its drop-down opens. Each item carries its number and name as item data, so a name
// holding "[" reads back whole; " " (number -1) stands for no choice. Opening and closing the box
// without a pick keeps the choice it held, as an item of its own when the device no longer lists it.
class ResourceComboBox : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int kNumberRole = Qt::UserRole;
    static constexpr int kNameRole = Qt::UserRole + 1;

    explicit ResourceComboBox(QWidget* parent = nullptr);

    void SetDeviceId(int deviceId) { m_nDeviceId = deviceId; }
    int GetDeviceId() const { return m_nDeviceId; }

    // Adds an item for a resource ("%1[%2]") and returns its index.
    int AddResource(int number, const QString& name);
    // The current item's number and name; -1 and empty for " " or no item.
    int CurrentNumber() const;
    QString CurrentName() const;

    // Refills the items from the service, then opens the drop-down.
    void showPopup() override;

protected:
    // The device's resources from the service; its result code.
    virtual int ReadList(int deviceId, std::list<CResourceBean>& list) const = 0;

private:
    int m_nDeviceId = -1;
};
