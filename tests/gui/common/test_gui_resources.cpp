#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>
#include <QSize>

#include <gtest/gtest.h>

namespace {
struct ImageCase {
    const char* path;
    QSize size;
};

const ImageCase kImages[] = {
    {":/png/shadow_left.png", {10, 1}},
    {":/png/shadow_right.png", {10, 1}},
    {":/png/shadow_top.png", {1, 10}},
    {":/png/shadow_bottom.png", {1, 10}},
    {":/png/shadow_corner1.png", {10, 10}},
    {":/png/shadow_corner2.png", {10, 10}},
    {":/png/shadow_corner3.png", {10, 10}},
    {":/png/shadow_corner4.png", {10, 10}},
    {":/png/frame_max_inactive.png", {24, 24}},
    {":/png/frame_max_active.png", {24, 24}},
    {":/png/frame_close_inactive.png", {24, 24}},
    {":/png/frame_close_active.png", {24, 24}},
    {":/custom/icon.png", {24, 24}},
};
}  // namespace

TEST(GuiResources, EveryNamedImageLoadsAtItsSize)
{
    for (const ImageCase& c : kImages) {
        const QPixmap image{QString::fromLatin1(c.path)};
        EXPECT_FALSE(image.isNull()) << c.path;
        EXPECT_EQ(image.size(), c.size) << c.path;
    }
}

TEST(GuiResources, StyleSheetStylesTheDialogTitleAndEveryImageItNamesLoads)
{
    QFile file(QStringLiteral(VYM_SHIPPED_DIR "/res/style.qss"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(sheet.contains(QStringLiteral("#FrameTitleInDialog")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("#FrameClose")));

    int urls = 0;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("url\\(([^)]+)\\)")).globalMatch(sheet);
    while (it.hasNext()) {
        const QString path = it.next().captured(1).trimmed();
        EXPECT_FALSE(QPixmap(path).isNull()) << qPrintable(path);
        ++urls;
    }
    EXPECT_GT(urls, 0);
}
