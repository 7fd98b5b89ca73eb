#include "emap_edit_env.h"
#include "emap_records_env.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "records/api_data_user.h"

#include <QDir>
#include <QImage>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

void EmapEditTest::SetUp()
{
    GuiTest::SetUp();
    // If the base SetUp failed fatally, login and service calls cannot run, so the rest of setup
    // is skipped.
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(LoginAdmin(), 0);
    m_pMain = std::make_unique<QWidget>();
    RegisterPopInfo(m_pMain.get());
    ASSERT_NO_FATAL_FAILURE(AddRecorderChannel("127.0.30.1", "Gate", m_ullGate, m_nHall));
    // Messages raised while setting up are dropped, so each test starts with an empty queue.
    ClearPops();
}

void EmapEditTest::TearDown()
{
    GuiTest::TearDown();
    m_pMain.reset();
}

QString EmapEditTest::WritePicture(const QString& name, const QSize& size, const char* format)
{
    QDir().mkpath(AppPath(QStringLiteral("pictures")));
    const QString path = AppPath(QStringLiteral("pictures/") + name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(230, 236, 242));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(40, 90, 160), 3));
    painter.drawRect(image.rect().adjusted(8, 8, -8, -8));
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    painter.end();
    // A failed save is reported as a test failure, but the path is still returned.
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
}

QString EmapEditTest::MapFolder() const
{
    return AppPath(QStringLiteral("map"));
}

int EmapEditTest::AddMap(const std::string& name, int parentId, const QSize& size)
{
    QDir().mkpath(MapFolder());
    // The counter is incremented first, so names run stored1.png, stored2.png, … and the fill
    // colour cycles every 50 pictures, so consecutive map pictures differ.
    const QString path = MapFolder() + QStringLiteral("/stored%1.png").arg(++m_nPictures);
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200 + m_nPictures % 50, 220, 240));
    EXPECT_TRUE(image.save(path, "PNG"));
    // Maps here are stored with flag 0, while the view fixture uses 1.
    return AddEmapMap(Service(), name, parentId, path, 0);
}

int EmapEditTest::AddZone(int parentId, int childId, const std::string& name, int x, int y)
{
    return AddEmapZone(Service(), parentId, childId, name, x, y);
}

int EmapEditTest::AddSpot(int mapId, unsigned long long cameraId, int x, int y)
{
    return AddEmapSpot(Service(), mapId, "Gate", cameraId, x, y);
}

void EmapEditTest::DragRow(QWidget* view, const QPoint& pos)
{
    QWidget* viewport = view;
    // For scroll areas, the events go to the viewport, which is the widget that receives item
    // mouse events.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view)) {
        viewport = area->viewport();
    }
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, pos);
    const QPoint to = pos + QPoint(30, 0);
    // The move is built by hand so that it carries the held left button in its button state; 30
    // pixels right of the press is used as a drag distance.
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
}

QStringList EmapEditTest::PopTexts()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        texts.append(msg.text);
    }
    return texts;
}

QList<int> EmapEditTest::PopKinds()
{
    QList<int> kinds;
    for (const PopMsg& msg : PopMessages()) {
        kinds.append(msg.kind);
    }
    return kinds;
}

void EmapEditTest::ClearPops()
{
    PopInfo* pop = PopInfo::GetInstance();
    // The loop ends only when OnTimeout shrinks the message list, since it repeats until the list
    // is empty.
    while (!pop->GetMsgs().isEmpty()) {
        pop->OnTimeout();
    }
}
