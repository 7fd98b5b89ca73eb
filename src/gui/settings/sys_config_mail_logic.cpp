/*
 * Conversion and checking between the mail record and the page's box texts. BoxesOf and RecordOf
 * go between the record's UTF-8 strings and numbers and the QString boxes. Changed and TestRecord
 * are built on RecordOf, while CheckInput and TestRecipients read only the boxes. Nothing here
 * touches widgets or the service.
 */
#include "gui/settings/sys_config_mail_logic.h"

#include <QCoreApplication>

namespace {

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString FromUtf8(const std::string& text)
{
    // The size is passed so the whole std::string is converted, including any zero bytes inside
    // it.
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The page's messages belong to the widget context, as the settings pages' do.
QString Tr(const char* text)
{
    return QCoreApplication::translate("QWidget", text);
}

}  // namespace

MailBoxes SysConfigMailLogic::BoxesOf(const CEmailParam& record)
{
    MailBoxes boxes;
    boxes.server = FromUtf8(record.m_strSmtpServer);
    boxes.port = QString::number(record.m_nSmtpPort);
    // Only the value 1 checks a box. Example: a stored 2 shows unchecked and is saved back as 0.
    boxes.ssl = record.m_nEnableSsl == 1;
    boxes.auth = record.m_nSmtpAuth == 1;
    boxes.user = FromUtf8(record.m_strSmtpUser);
    boxes.sender = FromUtf8(record.m_strSender);
    boxes.receiver1 = FromUtf8(record.m_strReceiver1);
    boxes.receiver2 = FromUtf8(record.m_strReceiver2);
    boxes.receiver3 = FromUtf8(record.m_strReceiver3);
    return boxes;
}

CEmailParam SysConfigMailLogic::RecordOf(const CEmailParam& stored, const MailBoxes& boxes)
{
    // Starting from the stored record keeps the fields the boxes do not cover as they were.
    CEmailParam record = stored;
    record.m_strSmtpServer = Utf8(boxes.server);
    bool number = false;
    const int port = boxes.port.toInt(&number, 10);
    // Example: "25" gives 25, while "" or "2a" gives 0. The range is not checked here.
    record.m_nSmtpPort = number ? port : 0;
    record.m_nEnableSsl = boxes.ssl ? 1 : 0;
    record.m_nSmtpAuth = boxes.auth ? 1 : 0;
    record.m_strSmtpUser = Utf8(boxes.user);
    // Written as typed, so an empty box puts an empty password into the record.
    record.m_strSmtpPassword = Utf8(boxes.password);
    record.m_strSender = Utf8(boxes.sender);
    record.m_strReceiver1 = Utf8(boxes.receiver1);
    record.m_strReceiver2 = Utf8(boxes.receiver2);
    record.m_strReceiver3 = Utf8(boxes.receiver3);
    return record;
}

bool SysConfigMailLogic::Changed(const CEmailParam& stored, const MailBoxes& boxes)
{
    return RecordOf(stored, boxes) != stored;
}

QString SysConfigMailLogic::CheckInput(const MailBoxes& boxes)
{
    if (boxes.server.isEmpty()) {
        return Tr("Please enter the SMTP server address.");
    }
    // User name and password are checked only with authentication on; without it they may hold
    // anything.
    if (boxes.auth) {
        if (boxes.user.isEmpty()) {
            return Tr("Please enter the username.");
        }
        // The stored password never reaches the page, so a test with authentication needs it typed.
        if (boxes.password.isEmpty()) {
            return Tr("Please enter the password.");
        }
    }
    // The sender box is not checked.
    if (boxes.receiver1.isEmpty() && boxes.receiver2.isEmpty() && boxes.receiver3.isEmpty()) {
        return Tr("Please enter the recipient's address.");
    }
    return QString();
}

QStringList SysConfigMailLogic::TestRecipients(const MailBoxes& boxes)
{
    QStringList recipients;
    // Pointers let the three boxes be walked in order without copying the strings.
    for (const QString* box : {&boxes.receiver1, &boxes.receiver2, &boxes.receiver3}) {
        if (!box->isEmpty()) {
            recipients << *box;
        }
    }
    return recipients;
}

CEmailParam SysConfigMailLogic::TestRecord(const MailBoxes& boxes, const QString& recipient)
{
    // A default record is the base, not the stored one, so the fields the boxes do not cover keep
    // their default values for the test.
    CEmailParam record = RecordOf(CEmailParam(), boxes);
    record.m_strReceiver1 = Utf8(recipient);
    record.m_strReceiver2.clear();
    record.m_strReceiver3.clear();
    return record;
}
