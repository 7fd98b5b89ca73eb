#pragma once

#include "support/vym_gui_env.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QDate;
class QPushButton;

// The recording plan tests' fixture: the administrator logged in and the pop-up messages collected.
class RecPlanTest : public GuiTest
{
protected:
    void SetUp() override;

    // Adds the stand-in's recorder "nvr" as this type (48: its channels are type 49; 0: type 112)
    // into a new group and waits until its channels 1 ("Gate") and 2 ("Yard") are online members:
    // their camera ids in channel order (empty on failure, which is reported).
    QList<unsigned long long> AddRecorder(int recorderType, int& groupId, int& recorderId);
    // The same, for a test that needs only the camera ids.
    QList<unsigned long long> AddRecorder(int recorderType);

    // Answers the next holiday dialog with this date (today when invalid) and OK.
    void AnswerHoliday(const QDate& date);

    static QPushButton* Button(QWidget* parent, const char* text);
    static QStringList PopTexts();

    QWidget m_oMain;
};
