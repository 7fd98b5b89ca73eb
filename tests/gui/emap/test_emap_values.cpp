// The e-map pages' decisions without widgets: the drop, the picture copy's name, the walks over the
// map tree, the locate cycle, the alarm lines and the map dialog's check.
#include "gui/common/tree_item_bean.h"
#include "gui/emap/map_alarm_lines.h"
#include "gui/emap/map_chosen_check.h"
#include "gui/emap/map_drop_decision.h"
#include "gui/emap/map_image_copy.h"
#include "gui/emap/map_locate_cycle.h"
#include "gui/emap/map_tree_walk.h"
#include "gui/emap/map_tree_wdt.h"
#include "records/api_data_alarm.h"
#include "records/api_data_user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// One drag payload: the three properties to set on the mime data and the expected kind. An invalid
// QVariant means that property is left unset.
struct PayloadRow {
    const char* what;
    QVariant type;
    QVariant nodeType;
    QVariant id;
    MapDropDecision::Kind kind;
};

TEST(MapDropDecision, PayloadTable)
{
    // 3 in the high 32 bits and 17 in the low 32 bits, which is 12884901905.
    const unsigned long long camera = (3ULL << 32) | 17;
    // Only two shapes are accepted. The first is type 1002 with node type 1 and a 64-bit camera id
    // whose low half is non-zero and not all bits set. The second is type 1002 with node type 0
    // and a non-negative int group id, 0 included. Every other row changes one thing and is
    // refused, including a string id and a 64-bit id on a group row.
    const PayloadRow rows[] = {
        {"camera row", 1002, 1, QVariant(camera), MapDropDecision::kCamera},
        {"group row", 1002, 0, QVariant(4), MapDropDecision::kGroup},
        {"default group", 1002, 0, QVariant(0), MapDropDecision::kGroup},
        {"desktop file: no properties", QVariant(), QVariant(), QVariant(), MapDropDecision::kRefused},
        {"another drag type", 1001, 1, QVariant(camera), MapDropDecision::kRefused},
        {"decoder channel row", 1002, 2, QVariant(camera), MapDropDecision::kRefused},
        {"no node type", 1002, QVariant(), QVariant(camera), MapDropDecision::kRefused},
        {"camera without id", 1002, 1, QVariant(), MapDropDecision::kRefused},
        {"camera id of the wrong type", 1002, 1, QVariant(QStringLiteral("17")), MapDropDecision::kRefused},
        {"camera id without a device", 1002, 1, QVariant(3ULL << 32), MapDropDecision::kRefused},
        {"camera id all bits", 1002, 1, QVariant(~0ULL), MapDropDecision::kRefused},
        {"group without id", 1002, 0, QVariant(), MapDropDecision::kRefused},
        {"negative group", 1002, 0, QVariant(-1), MapDropDecision::kRefused},
        {"group id as camera id", 1002, 0, QVariant(camera), MapDropDecision::kRefused},
    };
    for (const PayloadRow& row : rows) {
        // The values are set as dynamic QObject properties on the mime data, not as mime formats,
        // which is where Read looks for them.
        QMimeData data;
        if (row.type.isValid()) {
            data.setProperty("type", row.type);
        }
        if (row.nodeType.isValid()) {
            data.setProperty("lNodeType", row.nodeType);
        }
        if (row.id.isValid()) {
            data.setProperty("id", row.id);
        }
        const MapDropDecision::Payload payload = MapDropDecision::Read(&data);
        EXPECT_EQ(payload.kind, row.kind) << row.what;
        // The ids are compared only for accepted rows; a refused payload carries no meaningful id.
        if (row.kind == MapDropDecision::kCamera) {
            EXPECT_EQ(payload.cameraId, camera) << row.what;
        }
        if (row.kind == MapDropDecision::kGroup) {
            EXPECT_EQ(payload.groupId, row.id.toInt()) << row.what;
        }
    }
    // A null pointer and a drag that carries only file URLs, with no properties, are both refused.
    EXPECT_EQ(MapDropDecision::Read(nullptr).kind, MapDropDecision::kRefused);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/plan.png"))});
    EXPECT_EQ(MapDropDecision::Read(&files).kind, MapDropDecision::kRefused);
}

TEST(MapDropDecision, BorderSteppingAndClamping)
{
    // A 400 x 300 picture centred on the origin: its border does not count.
    const struct {
        double x, y;
        bool inside;
    } points[] = {{0, 0, true},     {199.9, 149.9, true},   {200, 0, false},  {-200, 0, false}, {0, 150, false},
                  {0, -150, false}, {-199.5, -149.5, true}, {250, 10, false}, {10, -400, false}};
    // Edges count as outside: x must lie strictly between -200 and 200 and y strictly between -150
    // and 150. So 199.9 is on the picture and 200 is not.
    for (const auto& p : points) {
        EXPECT_EQ(MapDropDecision::IsOnPicture(QPointF(p.x, p.y), 400, 300), p.inside) << p.x << "," << p.y;
    }
    // Steps 50 toward the side with more room. At -50 there are 150 to the left and 250 to the
    // right, so +50. At 50 the step is -50. At 0 the tie goes left.
    EXPECT_EQ(MapDropDecision::StepFor(-50, -200, 200), 50.0);
    EXPECT_EQ(MapDropDecision::StepFor(50, -200, 200), -50.0);
    EXPECT_EQ(MapDropDecision::StepFor(0, -200, 200), -50.0);  // equal room: to the left

    // A value beyond an edge is pulled in, 201 to 100 and -201 to -100. A value exactly on the
    // edge (200) or inside (17.5) comes back unchanged.
    EXPECT_EQ(MapDropDecision::ClampX(201, -200, 200), 100.0);
    EXPECT_EQ(MapDropDecision::ClampX(-201, -200, 200), -100.0);
    EXPECT_EQ(MapDropDecision::ClampX(200, -200, 200), 200.0);
    EXPECT_EQ(MapDropDecision::ClampX(17.5, -200, 200), 17.5);
}

TEST(MapImageCopy, SuffixTable)
{
    const struct {
        const char* source;
        const char* format;
        const char* suffix;
    } rows[] = {{"/pics/plan.jpg", "jpeg", "jpg"},    {"/pics/site.plan.png", "png", "png"},
                {"floor.1.png", "png", "png"},        {"a\\b\\c.JPG", "jpeg", "JPG"},
                {"C:\\maps\\hall.bmp", "bmp", "bmp"}, {"/pics/plan", "png", "png"},
                {"/pics/plan", "JPEG", "jpeg"},       {"/pics/plan.", "png", "png"},
                {"/pics.d/plan", "bmp", "bmp"},       {"/pics/plan", "", "img"}};
    for (const auto& row : rows) {
        EXPECT_EQ(MapImageCopy::SuffixOf(QString::fromLatin1(row.source), QString::fromLatin1(row.format)),
                  QString::fromLatin1(row.suffix))
            << row.source;
    }
}

// The target is named after the millisecond stamp passed in. A second copy with the same stamp
// gets "-1", and FreeName then offers "-2", so no copy overwrites another.
TEST(MapImageCopy, TwoCopiesInOneMillisecondGetTwoFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("site.plan.png"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("picture bytes");
    file.close();
    // The "map" folder does not exist yet; Copy creates it and returns an absolute path inside it.
    const QString folder = dir.filePath(QStringLiteral("map"));

    QString first;
    QString second;
    ASSERT_EQ(MapImageCopy::Copy(source, folder, QStringLiteral("png"), 1700000000123, &first), 0);
    ASSERT_EQ(MapImageCopy::Copy(source, folder, QStringLiteral("png"), 1700000000123, &second), 0);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("1700000000123.png"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("1700000000123-1.png"));
    EXPECT_TRUE(QFileInfo(first).isAbsolute());
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(folder).absoluteFilePath());
    QFile copy(second);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The second copy holds the source bytes unchanged.
    EXPECT_EQ(copy.readAll(), QByteArray("picture bytes"));
    EXPECT_EQ(MapImageCopy::FreeName(folder, 1700000000123, QStringLiteral("png")),
              QStringLiteral("1700000000123-2.png"));
}

// On failure Copy returns kIoFailed and empties the out path, here replacing "stale".
TEST(MapImageCopy, FailedCopiesLeaveNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("plan.png"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    // A file where the folder should be.
    const QString blocked = dir.filePath(QStringLiteral("map"));
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString target = QStringLiteral("stale");
    EXPECT_EQ(MapImageCopy::Copy(source, blocked, QStringLiteral("png"), 5, &target), MapImageCopy::kIoFailed);
    EXPECT_TRUE(target.isEmpty());

    // A source that went away.
    const QString folder = dir.filePath(QStringLiteral("maps"));
    // With a missing source, the "maps" folder ends up with no file in it, whether or not Copy
    // created the folder.
    EXPECT_EQ(MapImageCopy::Copy(dir.filePath(QStringLiteral("gone.png")), folder, QStringLiteral("png"), 5, &target),
              MapImageCopy::kIoFailed);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// Remove deletes only a file inside the given folder. It refuses a path that leaves through "..",
// a link inside pointing out, a file outside, and the folder itself.
TEST(MapImageCopy, RemovesOnlyInsideTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("map"));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto touch = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    };
    const QString inside = folder + QStringLiteral("/1.png");
    const QString outside = dir.filePath(QStringLiteral("own.png"));
    ASSERT_TRUE(touch(inside));
    ASSERT_TRUE(touch(outside));
    // Through the folder, out again; and a link inside the folder to a file outside.
    const QString sneaky = folder + QStringLiteral("/../own.png");
    const QString link = folder + QStringLiteral("/link.png");
    // QFile::link makes a symbolic link on Unix-like systems.
    ASSERT_TRUE(QFile::link(outside, link));

    EXPECT_FALSE(MapImageCopy::Remove(sneaky, folder));
    EXPECT_FALSE(MapImageCopy::Remove(link, folder));
    EXPECT_FALSE(MapImageCopy::Remove(outside, folder));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(MapImageCopy::Remove(folder, dir.path()));
    EXPECT_TRUE(QFileInfo::exists(folder));
    // Succeeds once; the second call finds nothing and returns false.
    EXPECT_TRUE(MapImageCopy::Remove(inside, folder));
    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_FALSE(MapImageCopy::Remove(inside, folder));
}

TEST(MapTreeWalk, SubtreeAndAncestorsEndOnCycles)
{
    // (parent, map): 1 main with 2 and 5 below, 3 below 2, 4 below 3.
    const MapTreeWalk::Relations tree = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 5}};
    EXPECT_EQ(MapTreeWalk::Descendants(tree, 1), (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(MapTreeWalk::Descendants(tree, 3), (QList<int>{4}));
    EXPECT_TRUE(MapTreeWalk::Descendants(tree, 4).isEmpty());
    EXPECT_EQ(MapTreeWalk::Ancestors(tree, 4), (QList<int>{3, 2, 1, 0}));
    EXPECT_EQ(MapTreeWalk::Ancestors(tree, 1), (QList<int>{0}));

    // A damaged table: 1 -> 2 -> 3 -> 1, and 3 its own parent.
    const MapTreeWalk::Relations cycle = {{3, 1}, {1, 2}, {2, 3}, {3, 3}};
    EXPECT_EQ(MapTreeWalk::Descendants(cycle, 1), (QList<int>{2, 3}));
    EXPECT_EQ(MapTreeWalk::Ancestors(cycle, 1), (QList<int>{3, 2}));
    EXPECT_TRUE(MapTreeWalk::Descendants(cycle, 9).isEmpty());
}

// A hot spot on the given map at (x, 0) with a fixed camera id. The cycle test changes x to make a
// stored spot differ.
CHotspotBean Spot(int id, int map, int x)
{
    CHotspotBean spot;
    spot.m_nHotspotId = id;
    spot.m_nEmapId = map;
    spot.m_ullCameraId = (1ULL << 32) | 9;
    spot.m_nXPos = x;
    spot.m_nYPos = 0;
    return spot;
}

TEST(MapLocateCycle, WalksMapsInIdOrderAndStartsAgainOnChange)
{
    // The QMap is keyed by map id, so the cycle visits 3 then 7 whatever the insert order, and
    // wraps back to 3 on the third call.
    QMap<int, CHotspotBean> spots;
    spots.insert(7, Spot(21, 7, 10));
    spots.insert(3, Spot(20, 3, 10));
    MapLocateCycle cycle;
    CHotspotBean shown;
    QList<int> maps;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cycle.Next(spots, &shown));
        maps.append(shown.m_nEmapId);
    }
    EXPECT_EQ(maps, (QList<int>{3, 7, 3}));

    // The spot on map 7 moved: start again at map 3.
    ASSERT_TRUE(cycle.Next(spots, &shown));
    EXPECT_EQ(shown.m_nEmapId, 7);
    spots[7].m_nXPos = 99;
    // Next compares the spots with the ones it kept. Because the spot on map 7 changed, it
    // restarts at index 0 and shows map 3 instead of the next map.
    ASSERT_TRUE(cycle.Next(spots, &shown));
    EXPECT_EQ(shown.m_nEmapId, 3);
    EXPECT_EQ(cycle.GetIndex(), 0);

    // An empty map gives false and leaves the two kept spots in place.
    EXPECT_FALSE(cycle.Next(QMap<int, CHotspotBean>(), &shown));
    EXPECT_EQ(cycle.GetSpots().size(), 2);
}

TEST(MapAlarmLines, TenLinesNewestFirst)
{
    std::list<CAlarmTrapBean> alarms;
    CAlarmTrapBean motion;
    motion.m_strTime = "2026-12-15 03:00:01";
    motion.m_nAlarmType = 0x40001;
    CAlarmTrapBean unnamed;
    unnamed.m_strTime = "2026-12-15 03:00:00";
    unnamed.m_nAlarmType = 0x80002;
    alarms.push_back(motion);
    alarms.push_back(unnamed);
    // Each line is the time, two spaces and the type's name. Type 0x80002 gets an empty name but
    // keeps the two spaces. Lines follow the list's order, padded with empty strings to ten.
    QStringList lines = MapAlarmLines::Build(alarms);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("2026-12-15 03:00:01  Motion Detection"));
    EXPECT_EQ(lines[1], QStringLiteral("2026-12-15 03:00:00  "));
    for (int i = 2; i < 10; ++i) {
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    }
    EXPECT_EQ(MapAlarmLines::Build({}), QStringList(QVector<QString>(10).toList()));
    for (int i = 0; i < 12; ++i) {
        alarms.push_back(motion);
    }
    lines = MapAlarmLines::Build(alarms);
    EXPECT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[1], QStringLiteral("2026-12-15 03:00:00  "));
}

TEST(MapChosenCheck, NameFirstThenPath)
{
    // The name is checked before the path, so both empty gives kNoName. A name of spaces is
    // accepted; it is not trimmed.
    EXPECT_EQ(MapChosenCheck::Check(QString(), QString()), MapChosenCheck::kNoName);
    EXPECT_EQ(MapChosenCheck::Check(QString(), QStringLiteral("/a.png")), MapChosenCheck::kNoName);
    EXPECT_EQ(MapChosenCheck::Check(QStringLiteral("Hall"), QString()), MapChosenCheck::kNoPath);
    EXPECT_EQ(MapChosenCheck::Check(QStringLiteral("   "), QStringLiteral("/a.png")), MapChosenCheck::kOk);
    EXPECT_EQ(MapChosenCheck::Message(MapChosenCheck::kNoName), QStringLiteral("Please enter a map name."));
    EXPECT_EQ(MapChosenCheck::Message(MapChosenCheck::kNoPath), QStringLiteral("Please select a map."));
    EXPECT_TRUE(MapChosenCheck::Message(MapChosenCheck::kOk).isEmpty());
}

TEST(MapTreeWdt, DeviceStatesThatPlay)
{
    // The states in which a hot spot plays its camera and the tree shows it online.
    const struct {
        int state;
        bool online;
    } rows[] = {{0, true}, {2014, true}, {2004, false}, {-1, false}, {1, false}};
    for (const auto& row : rows) {
        EXPECT_EQ(CTreeItemBean::IsOnlineState(row.state), row.online) << row.state;
        EXPECT_EQ(MapTreeWdt::CameraIcon(row.state),
                  row.online ? QStringLiteral(":/png/camera_online.png") : QStringLiteral(":/png/camera_offline.png"))
            << row.state;
    }
}

}  // namespace
