#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>
#include <QSize>
#include <QTranslator>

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
    {":/custom/station.ico", {48, 48}},
    {":/custom/splash-screen.png", {500, 200}},
    {":/custom/login-logo.png", {460, 80}},
    {":/png/pop_close.png", {24, 24}},
    {":/png/pop_close_hover.png", {24, 24}},
    {":/png/login_close.png", {20, 22}},
    {":/png/login_close_hover.png", {20, 22}},
    {":/png/message_icon.png", {48, 48}},
    {":/png/search_reset.png", {16, 16}},
    {":/png/search_reset_hover.png", {16, 16}},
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

TEST(GuiResources, ProgramIconLoadsAsAnIcon)
{
    const QIcon icon(QStringLiteral(":/custom/station.ico"));
    ASSERT_FALSE(icon.isNull());
    const QImage small = icon.pixmap(16, 16).toImage();
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(small.size(), QSize(16, 16));
    // Drawn, not blank: the centre is opaque.
    EXPECT_EQ(qAlpha(small.pixel(8, 8)), 255);
}

TEST(GuiResources, ShippedEnglishTranslationLoadsAndCarriesTheTexts)
{
    const QString folder = QStringLiteral(VYM_SHIPPED_DIR "/lang");
    QFile file(folder + QStringLiteral("/lang_Eng.qm"));
    ASSERT_TRUE(file.exists());
    EXPECT_GT(file.size(), 0);

    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral("lang_Eng.qm"), folder));
    EXPECT_FALSE(translator.isEmpty());
    EXPECT_EQ(translator.translate("VyMulitLineEdit", "%1 to %2 characters"), QStringLiteral("%1 to %2 characters"));
}

TEST(GuiResources, StyleSheetStylesTheDialogTitleAndEveryImageItNamesLoads)
{
    QFile file(QStringLiteral(VYM_SHIPPED_DIR "/res/style.qss"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(file.readAll());
    for (const char* name : {"FrameTitleInDialog", "FrameClose", "btnPublic", "CloseBtn", "CloseBtn1", "AlarmIcon",
                             "PopDialogTitle", "PopDialogBody", "IPEdit", "ResetBtn", "CustomEdit"}) {
        const QRegularExpression rule(QStringLiteral("#%1[\\s:{,]").arg(QLatin1String(name)));
        EXPECT_TRUE(sheet.contains(rule)) << name;
    }

    int urls = 0;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("url\\(([^)]+)\\)")).globalMatch(sheet);
    while (it.hasNext()) {
        const QString path = it.next().captured(1).trimmed();
        EXPECT_FALSE(QPixmap(path).isNull()) << qPrintable(path);
        ++urls;
    }
    EXPECT_GT(urls, 0);
}
