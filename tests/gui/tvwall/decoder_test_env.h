#pragma once

// The decoder pages on the real service and the device stand-in: a simulation with two decoders
// (one answering as kind 101, one never online), the pop-up registered with a frame, helpers to add
// decoders through the facade and to read what the pop-up holds.

#include "records/api_data_misc.h"
#include "support/vym_gui_env.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <string>

// A wall of rows x columns with its id and name, at place on the page.
CTvwallBean WallRecord(int id, const std::string& name, int rows, int columns, const QRect& place);

class DecoderTest : public GuiTest
{
protected:
    static constexpr const char* kOnlineAddress = "127.0.40.1";
    static constexpr const char* kOfflineAddress = "127.0.40.2";

    void SetUp() override;
    void TearDown() override;

    // A decoder added through the facade (type 80); with waitState, waited for until its record
    // leaves the connecting state. Its id, -1 on failure.
    int AddDecoder(const std::string& name, const std::string& address, bool waitState = true);
    // count decoders at addresses nothing answers at, as the administrator.
    void AddUnreachable(int count);
    static int StateOf(int deviceId);

    // "<kind>:<text>" of every message the pop-up holds, oldest first.
    static QStringList Texts();
    static void ClearMessages();

    QWidget m_frame;
};
