#include "linkage_test_env.h"

#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

void LinkageTest::SetUp()
{
    GuiTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(LoginAdmin(), 0);
    RegisterPopInfo(&m_oMain);
}

QPushButton* LinkageTest::Button(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

void LinkageTest::Click(QWidget* parent, const QString& text)
{
    QPushButton* button = Button(parent, text);
    if (button != nullptr) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

QStringList LinkageTest::PopTexts()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        texts.append(msg.text);
    }
    return texts;
}

int LinkageTest::LastKind()
{
    const QList<PopMsg> messages = PopMessages();
    return messages.isEmpty() ? -1 : messages.last().kind;
}

QString LinkageTest::ErrText(int code)
{
    return TxtErrCode::GetInstance()->GetText(code);
}

QByteArray LinkageTest::ConfigFileState() const
{
    const QString path = AppPath(QStringLiteral("Config.xml"));
    QFile file(path);
    QByteArray state;
    if (file.open(QIODevice::ReadOnly)) {
        state = file.readAll();
    }
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        state += "\ninode " + QByteArray::number(static_cast<qulonglong>(info.st_ino));
    }
    return state;
}

QImage LinkageTest::Grab(QWidget* window, const QString& name)
{
    window->show();
    QCoreApplication::processEvents();
    return GrabShipped(window, name);
}
