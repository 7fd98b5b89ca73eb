// The splash screen: its form, window kind and picture, and the translated text.

#include "gui/app/splash_screen.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Translates the splash's context only, so the test sees which context the text is looked up in.
class SplashTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        return qstrcmp(context, "SplashScreen") == 0 && qstrcmp(source, "Loading...") == 0 ? QStringLiteral("Laden...")
                                                                                           : QString();
    }
    bool isEmpty() const override { return false; }
};

bool OneColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

TEST(SplashScreen, FramelessUndecoratedPictureWithTheLoadingText)
{
    SplashScreen splash;
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.size(), QSize(500, 200));
    EXPECT_TRUE(splash.windowTitle().isEmpty());
    const Qt::WindowFlags flags = splash.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, (Qt::Tool | Qt::Desktop) & Qt::WindowType_Mask);
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::BypassWindowManagerHint));

    auto* label = splash.findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "Loading...");
    EXPECT_EQ(label->geometry(), QRect(210, 60, 281, 61));
    EXPECT_EQ(label->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask),
              Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(QImage(QStringLiteral(":/custom/splash-screen.png")).size(), QSize(500, 200));

    // Shown as the entry point shows it: the picture is drawn, not a plain area.
    splash.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(OneColour(splash.grab().toImage()));
}

TEST(SplashScreen, TextIsTranslatedInItsOwnContext)
{
    SplashTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    SplashScreen splash;
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("label"))->text().toStdString(), "Laden...");
}
