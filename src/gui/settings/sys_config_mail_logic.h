#pragma once

#include "records/api_data_config.h"

#include <QString>
#include <QStringList>

// What the mail page's boxes hold, as typed: the texts, the port's text and the two check boxes.
struct MailBoxes {
    QString server;
    QString port;
    bool ssl = false;
    bool auth = false;
    QString user;
    QString password;  // empty: the stored password stays as it is
    QString sender;
    QString receiver1;
    QString receiver2;
    QString receiver3;
};

// The mail page's rules without its widgets: configuration 202 into boxes and back, the check before
// a test mail and the record a test mail goes out with.
class SysConfigMailLogic
{
public:
    // The boxes of a record. The password box always starts empty: the service hands out no stored
    // password, and an empty box means "unchanged" when saved.
    static MailBoxes BoxesOf(const CEmailParam& record);
    // The stored record with the boxes written over it: texts as UTF-8, the port as a base-10 number
    // (0 when empty or no number), a check box as 1 or 0, the password as typed.
    static CEmailParam RecordOf(const CEmailParam& stored, const MailBoxes& boxes);
    // Whether a save must write: the record of the boxes differs from the stored one.
    static bool Changed(const CEmailParam& stored, const MailBoxes& boxes);
    // The first failing check before a test mail, in this order: server, then (with authentication)
    // user name and password, then at least one recipient; empty when all pass. A box counts as
    // empty only when it holds no character at all.
    static QString CheckInput(const MailBoxes& boxes);
    // The filled recipient boxes in box order, one entry per box (the same address twice gives two).
    static QStringList TestRecipients(const MailBoxes& boxes);
    // The settings a test mail to one recipient goes out with: the boxes as a save would store them,
    // that recipient alone.
    static CEmailParam TestRecord(const MailBoxes& boxes, const QString& recipient);
};
