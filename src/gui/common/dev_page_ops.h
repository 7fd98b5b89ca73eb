#pragma once

#include <QList>
#include <QString>

class CDeviceBean;

// What the device-list pages (storage, media, decoders, encoders) do alike around the service: pop-up
// notes, the rights check that tells the operator of a refusal, saving a device, deleting the checked
// devices and opening a device's own web configuration. The pages keep their own texts.
namespace DevPageOps {

constexpr int kKindRefusal = 0;
constexpr int kKindHint = 1;

// Shows text in the pop-up area as a note of the given kind.
void Post(int kind, const QString& text);

// True when the logged-in user holds right over resource; otherwise the no-right text is posted.
bool RequireRight(int right, unsigned long long resource);

// Deletes the devices; a failure posts the service's text for its code. True when they were deleted.
bool DeleteDevices(const QList<int>& ids);

// Adds the device outside any group, or saves its changes; a failure posts the service's text for its
// code. True when the service took it.
bool SaveDevice(CDeviceBean& device, bool add);

// Opens the device's web configuration once the user holds the device-configuration right over it.
void OpenWebConfig(int id);

}  // namespace DevPageOps
