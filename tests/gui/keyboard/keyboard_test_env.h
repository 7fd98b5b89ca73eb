#pragma once

// The network keyboard pages on the real service and the device stand-in: a recorder whose three
// channels offer 1, 2 and 3 streams, a decoder, the pop-up registered with a frame, and helpers to
// import the channels as cameras of a group.

#include "support/vym_gui_env.h"

#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class KeyboardTest : public GuiTest
{
protected:
    static constexpr const char* kRecorderAddress = "127.0.50.1";
    static constexpr const char* kDecoderAddress = "127.0.50.2";

    void SetUp() override;

    // The recorder added and its channels 1..3 imported into a new group named groupName as the
    // cameras names[i]; each online. The camera ids (group << 32 | device id) in channel order.
    void AddCameras(const std::string& groupName, const std::vector<std::string>& names,
                    std::vector<unsigned long long>* cameraIds, int* groupId);
    // A decoder added through the facade (type 80), waited for until online; its id.
    int AddDecoder(const std::string& name);

    static QStringList Texts();
    static void ClearMessages();
    static void ClickButton(QWidget* dialog, const QString& caption);

    QWidget m_frame;
};
