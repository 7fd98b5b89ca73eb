#pragma once

// The map view and page over the real service: the administrator logged in, the notification pop-up
// taking messages, pictures generated into the program folder, maps, zones and spots stored through
// the facade.

#include "support/vym_gui_env.h"

#include <QEvent>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>

class MapWidget;
class QWidget;

class EmapViewTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A generated picture in "map/" (PNG, or JPEG when the name ends so); its absolute path.
    QString Picture(const QString& name, const QSize& size);
    // A file that is no picture, in "map/".
    QString NotAPicture(const QString& name);
    // Stores a map with a fresh picture of that size; its id.
    int AddMap(const std::string& name, int parentId, const QSize& size = QSize(800, 600));
    // Stores a map naming this picture path; its id.
    int AddMapWithPicture(const std::string& name, int parentId, const QString& path);
    int AddZone(int parentId, int childId, const std::string& name, int x = 0, int y = 0);
    int AddSpot(int mapId, const std::string& name, int x = 0, int y = 0);

    // A view of that size, shown, on top of the test's main window.
    std::unique_ptr<MapWidget> MakeView(const QSize& size = QSize(800, 600));

    static QStringList PopTexts();
    static void ClearPops();
    // The operation-log rows so far.
    int LogRows() const;

    // Mouse events straight to a widget (the offscreen platform moves no cursor).
    static void Mouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::unique_ptr<QWidget> m_pMain;
    int m_nPictures = 0;
};
