#pragma once

// The e-map pages over the real service: the administrator logged in, the stand-in recorder's
// channel 1 imported as "Gate" into the group "Hall", the notification pop-up taking messages, and
// helpers that store maps, hot zones and hot spots through the facade.

#include "support/vym_gui_env.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>

class TreeViewEx;

class EmapEditTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A picture file of that size outside the map folder (a name with its suffix, in "pictures/").
    QString WritePicture(const QString& name, const QSize& size = QSize(640, 480), const char* format = "PNG");
    // Stores a map whose picture is a fresh file in the program's "map/" folder; its id.
    int AddMap(const std::string& name, int parentId, const QSize& size = QSize(640, 480));
    // A hot zone on parentId leading to childId; its id.
    int AddZone(int parentId, int childId, const std::string& name, int x = 0, int y = 0);
    // A hot spot of the camera on the map; its id.
    int AddSpot(int mapId, unsigned long long cameraId, int x = 0, int y = 0);

    // The texts of the pop-up's messages, oldest first; Clear forgets them.
    static QStringList PopTexts();
    static QList<int> PopKinds();
    static void ClearPops();

    QString MapFolder() const;

    // Presses the row of the tree view at pos and moves the held mouse far enough to drag it.
    static void DragRow(QWidget* view, const QPoint& pos);

    std::unique_ptr<QWidget> m_pMain;
    unsigned long long m_ullGate = 0;
    int m_nHall = -1;
    int m_nPictures = 0;
};
