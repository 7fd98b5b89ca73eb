/*
 * Implements the decoder fixture. SetUp first runs the base GUI setup, then loads a device
 * simulation: a recorder with one channel and two decoders, one of them marked not online. After
 * that it registers the pop-up with the fixture's frame widget. The other helpers add decoders
 * through the service and can wait for their state to settle. They also read or empty the pop-up's
 * message list and build wall records from a rectangle.
 */
#include "decoder_test_env.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "records/api_data_device.h"

#include "vodrel_sim.h"

#include <gtest/gtest.h>

namespace {

// The shared set's devices plus the decoders.
const char kDecoderSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
    {"key": "dc1", "address": "127.0.40.1", "port": 8000, "kind": 101, "class": "DC",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "dc2", "address": "127.0.40.2", "port": 8000, "kind": 101, "class": "DC", "online": false,
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]}
  ]
})";

}  // namespace

void DecoderTest::SetUp()
{
    // The base setup runs before the simulation is loaded, so the simulation is set up in the GUI
    // environment the base prepares.
    GuiTest::SetUp();
    // Zeroed, so the message streamed on failure is terminated even if the loader writes nothing
    // into it.
    char error[256] = {};
    // The loader reports success with 1; the buffer and its size take any error text.
    ASSERT_EQ(VSIM_LoadConfigText(kDecoderSimulation, error, sizeof(error)), 1) << error;
    // The frame is a fixture member, so it lives for the whole test that uses the pop-up.
    RegisterPopInfo(&m_frame);
}

void DecoderTest::TearDown()
{
    GuiTest::TearDown();
}

int DecoderTest::StateOf(int deviceId)
{
    CDeviceBean device;
    // -1 is returned when the lookup fails, so a missing record is distinguished from any state
    // value.
    return CServiceManager::GetInstance()->DevGetElement(deviceId, device) == 0 ? device.m_nState : -1;
}

int DecoderTest::AddDecoder(const std::string& name, const std::string& address, bool waitState)
{
    // Type 80 marks the device as a decoder.
    CDeviceBean device = SimDevice(name, address, 80);
    if (Service()->DevAddElement(device, -1) != 0) {
        return -1;
    }
    // The id is read back from the record that was passed to the add.
    const int id = device.m_nDevId;
    // While the state is 2004 the record is still connecting. A wait that ends without it changing
    // counts as failure, so -1 is returned.
    if (waitState && !WaitUntil([id] { return StateOf(id) != 2004; })) {
        return -1;
    }
    return id;
}

void DecoderTest::AddUnreachable(int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string address = "127.0.41." + std::to_string(i + 1);
        ASSERT_GE(AddDecoder("far" + std::to_string(i + 1), address, false), 0) << address;
    }
}

QStringList DecoderTest::Texts()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        // For example, a message of kind 0 with text "x" becomes "0:x".
        texts << QStringLiteral("%1:%2").arg(msg.kind).arg(msg.text);
    }
    return texts;
}

void DecoderTest::ClearMessages()
{
    // The pop-up's timeout handler is called until it reports no message left.
    while (!PopMessages().isEmpty()) {
        PopInfo::GetInstance()->OnTimeout();
    }
}

CTvwallBean WallRecord(int id, const std::string& name, int rows, int columns, const QRect& place)
{
    CTvwallBean wall;
    wall.m_nWallId = id;
    wall.m_strName = name;
    wall.m_nRows = rows;
    wall.m_nColumns = columns;
    // The rectangle's x, y, width and height go to the wall's position and size fields one by one.
    wall.m_nXPos = place.x();
    wall.m_nYPos = place.y();
    wall.m_nWidth = place.width();
    wall.m_nHeight = place.height();
    return wall;
}
