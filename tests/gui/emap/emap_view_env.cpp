/*
 * Fixture for the map view and page tests. SetUp logs in the administrator, registers a main
 * widget for pop-up messages and empties their queue. Helpers generate pictures or non-picture
 * files into "map/" and store maps with flag 1, plus zones and spots through the shared record
 * functions. They also build a shown MapWidget, count operation-log rows and deliver mouse events
 * straight to widgets.
 */
#include "emap_view_env.h"
#include "emap_records_env.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/emap/map_widget.h"
#include "records/api_data_user.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

void EmapViewTest::SetUp()
{
    GuiTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    // Service calls need the login, so a failed one stops the test here.
    ASSERT_EQ(LoginAdmin(), 0);
    m_pMain = std::make_unique<QWidget>();
    RegisterPopInfo(m_pMain.get());
    ClearPops();
}

void EmapViewTest::TearDown()
{
    GuiTest::TearDown();
    m_pMain.reset();
}

QString EmapViewTest::Picture(const QString& name, const QSize& size)
{
    QDir().mkpath(AppPath(QStringLiteral("map")));
    const QString path = AppPath(QStringLiteral("map/") + name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(226, 232, 240));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(40, 90, 160), 4));
    painter.drawRect(image.rect().adjusted(4, 4, -4, -4));
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    painter.end();
    // The check is case-sensitive: only a name ending ".jpg" is saved as JPEG, so ".JPG" or
    // ".jpeg" are written as PNG.
    const char* format = name.endsWith(QStringLiteral(".jpg")) ? "JPEG" : "PNG";
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
}

QString EmapViewTest::NotAPicture(const QString& name)
{
    QDir().mkpath(AppPath(QStringLiteral("map")));
    const QString path = AppPath(QStringLiteral("map/") + name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The file holds plain text, so it has a picture's name but no picture data.
    file.write("this is no picture at all\n");
    return path;
}

int EmapViewTest::AddMapWithPicture(const std::string& name, int parentId, const QString& path)
{
    return AddEmapMap(Service(), name, parentId, path, 1);
}

int EmapViewTest::AddMap(const std::string& name, int parentId, const QSize& size)
{
    // Pictures are named pic1.png, pic2.png, … by the incremented counter, so each map gets its
    // own file.
    const QString path = Picture(QStringLiteral("pic%1.png").arg(++m_nPictures), size);
    return AddMapWithPicture(name, parentId, path);
}

int EmapViewTest::AddZone(int parentId, int childId, const std::string& name, int x, int y)
{
    return AddEmapZone(Service(), parentId, childId, name, x, y);
}

int EmapViewTest::AddSpot(int mapId, const std::string& name, int x, int y)
{
    // The camera id has 1 in its high 32 bits and 100 + mapId*1000 + x%1000 in its low bits. Map 2
    // at x 150 gives 4294967296 + 2250 = 4294969546. Spots on one map whose x differs by a
    // multiple of 1000 share an id.
    return AddEmapSpot(Service(), mapId, name,
                       (1ULL << 32) | static_cast<unsigned long long>(100 + mapId * 1000 + x % 1000), x, y);
}

std::unique_ptr<MapWidget> EmapViewTest::MakeView(const QSize& size)
{
    // The view is sized before it is shown, so it opens at the requested size.
    auto view = std::make_unique<MapWidget>();
    view->resize(size);
    view->show();
    return view;
}

QStringList EmapViewTest::PopTexts()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        texts << msg.text;
    }
    return texts;
}

void EmapViewTest::ClearPops()
{
    PopInfo* pop = PopInfo::GetInstance();
    while (!pop->GetMsgs().isEmpty()) {
        pop->OnTimeout();
    }
}

int EmapViewTest::LogRows() const
{
    unsigned count = 0;
    // An empty query string with the count out-parameter yields the number of rows; a non-zero
    // result fails the test and leaves count at 0.
    EXPECT_EQ(Service()->LogQueryElement("", &count), 0);
    return static_cast<int>(count);
}

void EmapViewTest::Mouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                         Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // The global position is mapped from the widget's own coordinates, so local and global
    // positions agree.
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}
