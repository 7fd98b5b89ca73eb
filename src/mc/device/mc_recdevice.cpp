/*
 * Defaulted constructor and destructor of the recorder base class.
 */
#include "mc/device/mc_recdevice.h"

CRecDevice::CRecDevice() = default;
CRecDevice::~CRecDevice() = default;
