// The main window in its first form: built hidden, maximised after the login with the product and the
// user shown, and the exit rule (the right, then the question) on both ways out.

#include "gui/app/frame.h"
#include "gui/app/message_box.h"
#include "gui/app/message_box_logic.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopWidget>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Marks the texts looked up in the frame's context.
class FrameTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        return qstrcmp(context, "Frame") == 0 ? QStringLiteral("[Frame] ") + QString::fromUtf8(source) : QString();
    }
    bool isEmpty() const override { return false; }
};

void Click(QWidget* box, const QString& caption)
{
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->text() == caption && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

QString BoxText(QWidget* box)
{
    auto* body = box->findChild<QWidget*>(QStringLiteral("body"));
    auto* label = body != nullptr ? body->findChild<QLabel*>(QStringLiteral("label")) : nullptr;
    return label != nullptr ? label->text() : QString();
}

QString LabelText(const Frame& frame, const char* name)
{
    auto* label = frame.findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QString();
}

class FrameTest : public GuiTest
{
protected:
    QRect Available(const Frame& frame) const { return QApplication::desktop()->availableGeometry(&frame); }
};

}  // namespace

TEST_F(FrameTest, BuiltHiddenThenMaximisedWithProductAndUser)
{
    SetProduct({{"manager", "Yard Station"}});
    ASSERT_EQ(LoginAdmin(), 0);
    Frame frame;
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(frame.windowTitle().toStdString(), "Yard Station            ");
    EXPECT_EQ(LabelText(frame, "FrameProduct").toStdString(), "Yard Station");
    EXPECT_TRUE(frame.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(frame.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(frame.minimumSize(), QSize(1024, 728));
    EXPECT_FALSE(frame.windowIcon().isNull());
    EXPECT_NE(frame.findChild<QWidget*>(QStringLiteral("FrameTitle")), nullptr);
    EXPECT_NE(frame.findChild<QPushButton*>(QStringLiteral("FrameClose")), nullptr);

    frame.InitAfterLogin();
    const QRect available = Available(frame);
    const QRect maximised(available.topLeft(), available.size().expandedTo(frame.minimumSize()));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.IsMaximised());
    EXPECT_EQ(frame.geometry(), maximised);
    EXPECT_TRUE(LabelText(frame, "FrameUser").contains(QStringLiteral("admin")));

    // Message boxes are placed by the frame's screen from now on.
    QPoint placed;
    QPoint expected;
    AnswerNextModal([&](QWidget* box) {
        placed = box->pos();
        expected = MessageBoxLogic::Place(available, QCursor::pos().x(), available.width(), box->size());
        Click(box, QStringLiteral("OK"));
    });
    MyMessagBox::ShowMessage(MessageBoxLogic::TypeNotice, QStringLiteral("placed"));
    EXPECT_EQ(placed, expected);

    frame.showMax();
    EXPECT_FALSE(frame.IsMaximised());
    EXPECT_EQ(frame.pos(), QPoint(0, 0));
    EXPECT_NE(frame.geometry(), maximised);
    frame.showMax();
    EXPECT_TRUE(frame.IsMaximised());
    EXPECT_EQ(frame.geometry(), maximised);
}

TEST_F(FrameTest, ExitNeedsTheRightAndAYes)
{
    const std::string password = "Op-pass-1101";
    ASSERT_EQ(AddOperator("keeper", password, {1101}), 0);
    ASSERT_EQ(AddOperator("viewer", password, {}), 0);
    FrameTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    QApplication::setQuitOnLastWindowClosed(false);

    const std::string denied = "[Frame] You do not have permission for this operation.";
    const std::string question = "[Frame] Do you want to exit?";
    const struct {
        const char* user;
        bool byClose;  // the window's close, else the exit slot
        const char* answer;
        const std::string& text;
        bool exits;
    } cases[] = {
        {"viewer", true, "OK", denied, false},  {"viewer", false, "OK", denied, false},
        {"admin", true, "No", question, false}, {"admin", false, "No", question, false},
        {"admin", true, "Yes", question, true}, {"keeper", false, "Yes", question, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.byClose ? " close " : " exit ") + c.answer);
        ASSERT_EQ(LoginAs(c.user, std::string(c.user) == "admin" ? AdminPassword() : password), 0);
        Frame frame;
        frame.InitAfterLogin();

        std::string asked;
        AnswerNextModal([&](QWidget* box) {
            asked = BoxText(box).toStdString();
            Click(box, QString::fromLatin1(c.answer));
        });
        // In the program's loop, which only the frame's exit ends with 0.
        bool accepted = false;
        QTimer::singleShot(0, [&] {
            if (c.byClose) {
                accepted = frame.close();
            } else {
                frame.OnExit();
            }
            if (frame.isVisible()) {
                QCoreApplication::exit(7);
            }
        });
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        bound.start(20000);
        const int result = QApplication::exec();

        EXPECT_EQ(asked, c.text);
        EXPECT_EQ(result, c.exits ? 0 : 7);
        EXPECT_EQ(frame.isVisible(), !c.exits);
        if (c.byClose) {
            EXPECT_EQ(accepted, c.exits);
        }
    }
    QCoreApplication::removeTranslator(&translator);
    QApplication::setQuitOnLastWindowClosed(true);
}
