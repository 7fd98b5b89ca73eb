#pragma once

#include "support/vym_gui_env.h"

#include <QStringList>
#include <QWidget>

#include <string>

// The user pages' fixture: messages queue (a registered pop-up); users of every level a test needs,
// operation-log rows written straight to the table.
class UsersTest : public GuiTest
{
protected:
    void SetUp() override;

    // The texts of the messages shown or waiting, oldest first; the queue is emptied.
    QStringList TakeMessages();
    // One operation-log row, written now; fails the test on error.
    void WriteLog(int type, int module, const std::string& user, int result, int message,
                  const std::string& deviceName = std::string(), const std::string& parameter = std::string());
    // Rows of the log table for this condition (empty: all).
    unsigned CountLog(const std::string& condition = std::string());

    QWidget m_frame;
};
