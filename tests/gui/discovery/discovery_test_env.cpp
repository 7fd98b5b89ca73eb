/*
 * Fixture for the discovery GUI tests. SetUp runs the base setup, resets the device simulator to
 * its built-in set on a manual clock, requires the administrator login to return 0, and sends
 * pop-up messages to m_oMain. The helpers find and click buttons by caption, list pop-up messages,
 * take screenshots, and read the config file and every log file as bytes.
 */
#include "discovery_test_env.h"

#include "gui/common/pop_msg.h"
#include "vodrel_sim.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

void DiscoveryTest::SetUp()
{
    GuiTest::SetUp();
    // Stops here when the base setup has already failed fatally.
    if (HasFatalFailure()) {
        return;
    }
    VSIM_Reset();
    ASSERT_EQ(VSIM_SetManualClock(1), 1);
    ASSERT_EQ(LoginAdmin(), 0);
    RegisterPopInfo(&m_oMain);
}

QPushButton* DiscoveryTest::Button(QWidget* parent, const QString& text)
{
    // Unlike CloudGuiTest::ClickCaption, this returns the first button whose text matches, whether
    // it is visible or not.
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

void DiscoveryTest::Click(QWidget* parent, const QString& text)
{
    QPushButton* button = Button(parent, text);
    // After a failed lookup the failure is already recorded, and the click is skipped.
    if (button != nullptr) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

QStringList DiscoveryTest::Messages()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        texts.append(QStringLiteral("%1:%2").arg(msg.kind).arg(msg.text));
    }
    return texts;
}

QImage DiscoveryTest::Grab(QWidget* window, const QString& name)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    DrainEvents();
    return GrabShipped(window, name);
}

QByteArray DiscoveryTest::ConfigBytes() const
{
    return ReadFileBytes(AppPath(QStringLiteral("config.ini")));
}

QByteArray DiscoveryTest::LogBytes() const
{
    // The log writer runs on the main thread's loop.
    DrainEvents();
    QByteArray all;
    const QDir folder(AppPath(QStringLiteral("log")));
    // The files are joined in the order entryList returns them, which by default is sorted by
    // name.
    for (const QString& name : folder.entryList(QDir::Files)) {
        all += ReadFileBytes(folder.filePath(name));
    }
    return all;
}
