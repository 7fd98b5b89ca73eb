#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <string>

// The rules of sharing a cloud device: the rights a device offers, where the end of a share may lie,
// and the check of the share dialog's entries.
class CloudShareRules
{
public:
    enum Check {
        kOk = 0,
        kNoUser = 1,    // nobody to share with
        kNoRights = 2,  // no rights entry chosen, or an empty one
        kTooEarly = 3,  // the end is not later than now
        kTooLate = 4,   // the end does not fit the request's 32-bit count of seconds
    };

    // The entries of a device's login-user text: split at ";", empty parts kept ("" gives one entry).
    static QStringList SplitRights(const std::string& loginUser);
    // The last instant the share's int end time holds: 2038-01-19 03:14:07 UTC.
    static QDateTime LastExpiry();
    // Where the dialog's end starts: today 00:00 local time plus one calendar month.
    static QDateTime DefaultExpiry();
    // In the dialog's order: user, rights, not later than now (to the millisecond), beyond the last
    // instant.
    static int CheckEntries(const QString& user, const QString& rights, const QDateTime& expiry, const QDateTime& now);
    // The message the dialog shows for a failed check; empty for kOk.
    static QString Text(int check);
    // Seconds since 1970 of an end that passed the check.
    static int ExpirySeconds(const QDateTime& expiry);
};
