/*
 * Helpers for the device dialog tests. Setup logs the administrator in and registers m_oMain to
 * collect pop-up messages. The device helpers add encoders and look them up through the service,
 * the widget helpers find and click push buttons by their text, and the message helpers read the
 * collected pop-ups and error texts.
 */
#include "dialog_test_env.h"

#include "api/api_service.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_device.h"

#include <QPushButton>
#include <QTest>

#include <list>

void DevDialogTest::SetUp()
{
    GuiTest::SetUp();
    // Stops if the base setup already failed fatally, since a login would then make no sense.
    if (HasFatalFailure())
        return;
    ASSERT_EQ(LoginAdmin(), 0);
    RegisterPopInfo(&m_oMain);
}

int DevDialogTest::AddEncoder(const std::string& name, const std::string& address, int port)
{
    CDeviceBean device;
    device.m_strName = name;
    device.m_strIp = address;
    device.m_nPort = port;
    device.m_strUser = "admin";
    // Adds with type -1 and returns the id that the add left in the record. A failed add is
    // reported for this name.
    EXPECT_EQ(Service()->DevAddElement(device, -1), 0) << name;
    return device.m_nDevId;
}

int DevDialogTest::EncoderCount() const
{
    std::list<int> ids;
    Service()->DevGetEncodeDeviceList(ids);
    return static_cast<int>(ids.size());
}

bool DevDialogTest::FindDevice(const std::string& name, CDeviceBean& device) const
{
    std::list<int> ids;
    Service()->DevGetEncodeDeviceList(ids);
    for (int id : ids) {
        CDeviceBean record;
        // Devices whose lookup fails are skipped. The first listed device with a matching name is
        // copied out.
        if (Service()->DevGetElement(id, record) == 0 && record.m_strName == name) {
            device = record;
            return true;
        }
    }
    return false;
}

QPushButton* DevDialogTest::Button(QWidget* parent, const QString& text)
{
    // Returns the first button whose text matches. When none matches, it records a failure and
    // returns null, which Click then ignores.
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

void DevDialogTest::Click(QWidget* parent, const QString& text)
{
    QPushButton* button = Button(parent, text);
    if (button != nullptr)
        QTest::mouseClick(button, Qt::LeftButton);
}

QStringList DevDialogTest::PopTexts()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages())
        texts.append(msg.text);
    return texts;
}

int DevDialogTest::LastKind()
{
    const QList<PopMsg> messages = PopMessages();
    // Returns -1 when no message has been collected yet.
    return messages.isEmpty() ? -1 : messages.last().kind;
}

QString DevDialogTest::ErrText(int code)
{
    return TxtErrCode::GetInstance()->GetText(code);
}

QImage DevDialogTest::Grab(QWidget* window, const QString& name)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    DrainEvents();
    return GrabShipped(window, name);
}
