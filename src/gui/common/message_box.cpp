/*
 * Builds the modal message box from its form. SetMessage fills the label and buttons from
 * MessageBoxLogic's choice for the type. Once a main window is registered, SetMessage also places
 * the box through MessageBoxLogic::Place. ShowMessage runs a fresh local box to its answer, while
 * GetInstance hands out one box kept for the run.
 */
#include "gui/common/message_box.h"

#include "gui/common/message_box_logic.h"
#include "ui_message_box.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <mutex>

// A QPointer, so a destroyed main window reads as null and SetMessage skips placing.
QPointer<QWidget> MyMessagBox::s_mainWindow;
int MyMessagBox::s_mainScreenWidth = 0;

MyMessagBox::MyMessagBox(QWidget* parent) : DialogEx(parent), m_ui(new Ui::MyMessagBox)
{
    m_ui->setupUi(this);
    // Style names the global style sheet addresses, set once the slots are bound by name.
    m_ui->icon->setObjectName(QStringLiteral("AlarmIcon"));
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
}

MyMessagBox::~MyMessagBox()
{
    delete m_ui;
}

MyMessagBox* MyMessagBox::GetInstance()
{
    static std::mutex creation;
    static MyMessagBox* instance = nullptr;
    // The lock serialises the null test and creation, so concurrent first calls still create one
    // box.
    const std::lock_guard<std::mutex> lock(creation);
    if (instance == nullptr) {
        instance = new MyMessagBox();
    }
    return instance;
}

int MyMessagBox::ShowMessage(int type, const QString& text)
{
    // A local box per call: exec runs its own event loop, and the box is destroyed when the call
    // returns.
    MyMessagBox box;
    box.SetMessage(type, text);
    // exec gives 1 after accept and 0 after reject or closing, which the OK and Cancel slots
    // trigger.
    return box.exec();
}

void MyMessagBox::SetMainWindow(QWidget* window, int screenWidth)
{
    s_mainWindow = window;
    s_mainScreenWidth = screenWidth;
}

void MyMessagBox::SetMessage(int type, const QString& text)
{
    m_ui->label->setText(text);
    const MessageBoxLogic::Buttons buttons = MessageBoxLogic::ButtonsFor(type);
    m_ui->btnOK->setText(tr(buttons.ok));
    m_ui->btnCancel->setText(tr(buttons.cancel));
    m_ui->btnCancel->setVisible(buttons.cancelVisible);

    if (s_mainWindow.isNull()) {
        return;
    }
    QScreen* screen = s_mainWindow->screen();
    if (screen == nullptr) {
        // Falls back to the primary screen. With neither, the box keeps its current position.
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    // The cursor's x decides whether Place shifts the box onto the screen to the right.
    move(MessageBoxLogic::Place(screen->availableGeometry(), QCursor::pos().x(), s_mainScreenWidth, size()));
}

void MyMessagBox::showEvent(QShowEvent* event)
{
    SetResizable(false);
    DialogEx::showEvent(event);
}

void MyMessagBox::on_btnOK_clicked()
{
    accept();
}

void MyMessagBox::on_btnCancel_clicked()
{
    reject();
}
