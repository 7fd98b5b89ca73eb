/*
 * Builds the decoder add task: the base add thread gets a copy of the found devices, each retyped
 * to 80, in no group, with the given free places.
 */
#include "gui/tvwall/dev_add_dc_thread.h"

namespace {

constexpr int kDecoderType = 80;
constexpr int kNoGroup = -1;

QList<CDeviceBean> AsDecoders(QList<CDeviceBean> devices)
{
    for (CDeviceBean& device : devices) {
        device.m_nDevType = kDecoderType;
    }
    return devices;
}

}  // namespace

DevAddDcThread::DevAddDcThread(const QList<CDeviceBean>& devices, int freePlaces)
    : DevAddThread(AsDecoders(devices), kNoGroup, freePlaces)
{}

DevAddDcThread::~DevAddDcThread() = default;
