#pragma once

#include "support/vym_gui_env.h"

#include <QStringList>
#include <QWidget>

#include <list>
#include <string>

class CCruiseBean;
class CResourceBean;

// The PTZ dialogs' fixture: the administrator logged in, the pop-up messages collected, and the
// stand-in's recorder added so that its PTZ channel (2, "Yard", preset 1 "Door") is a camera.
class PtzDialogTest : public GuiTest
{
protected:
    void SetUp() override;

    // Adds the recorder as this type (48: its channels are type 49; 0: type 112) and returns the
    // device id of its PTZ channel, -1 when it did not arrive.
    int AddPtzChannel(int recorderType);

    // The push button of the widget showing this text (the dialogs rename their buttons).
    static class QPushButton* Button(QWidget* parent, const char* text);
    static void Click(QWidget* parent, const char* text);
    // Types the text into the widget one key press per character (QTest's key clicks take ASCII only).
    static void Type(QWidget* widget, const QString& text);
    // The texts of the pop-up messages so far, oldest first.
    static QStringList PopTexts();
    // Stores a route on the camera; its steps as (preset, pause) pairs.
    int StoreRoute(int devId, int id, const std::string& name, const std::list<std::pair<int, int>>& steps);
    // The camera's routes as the device lists them now.
    std::list<CResourceBean> Routes(int devId);
    // The writes that reached the stand-in's PTZ functions so far.
    static long long PtzWrites();

    QWidget m_oMain;
};
