/*
 * Static checks and conversions for the share dialog. CheckEntries returns the first failing rule
 * as a Check code, and Text turns that code into the dialog's message. ExpirySeconds converts an
 * accepted end into the int seconds the request carries.
 */
#include "gui/discovery/cloud_share_rules.h"

#include <QCoreApplication>

#include <limits>

QStringList CloudShareRules::SplitRights(const std::string& loginUser)
{
    // With KeepEmptyParts, "a;;b" gives three entries, the middle one empty.
    return QString::fromStdString(loginUser).split(QLatin1Char(';'), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QDateTime CloudShareRules::LastExpiry()
{
    // The largest int count of seconds, which CheckEntries and ExpirySeconds both take as the
    // upper bound.
    return QDateTime::fromSecsSinceEpoch(std::numeric_limits<int>::max(), Qt::UTC);
}

QDateTime CloudShareRules::DefaultExpiry()
{
    // addMonths clamps to the target month's last day, so the 31st of a month gives the last day
    // of a shorter month.
    return QDateTime(QDate::currentDate(), QTime(0, 0)).addMonths(1);
}

int CloudShareRules::CheckEntries(const QString& user, const QString& rights, const QDateTime& expiry,
                                  const QDateTime& now)
{
    if (user.isEmpty()) {
        return kNoUser;
    }
    if (rights.isEmpty()) {
        return kNoRights;
    }
    // An invalid end is refused as too early, and so is an end equal to now.
    if (!expiry.isValid() || expiry.toMSecsSinceEpoch() <= now.toMSecsSinceEpoch()) {
        return kTooEarly;
    }
    // Compared in milliseconds, so an end even one millisecond past LastExpiry fails.
    if (expiry.toMSecsSinceEpoch() > LastExpiry().toMSecsSinceEpoch()) {
        return kTooLate;
    }
    return kOk;
}

QString CloudShareRules::Text(int check)
{
    switch (check) {
        case kNoUser:
            return QCoreApplication::translate("DevCloudShareInfo", "Please enter the username to share with.");
        case kNoRights:
            return QCoreApplication::translate("DevCloudShareInfo", "Please select the user rights.");
        case kTooEarly:
            return QCoreApplication::translate(
                "DevCloudShareInfo", "The time when the sharing expires cannot be earlier than the current time.");
        case kTooLate:
            return QCoreApplication::translate("DevCloudShareInfo",
                                               "The time when the sharing expires cannot be later than %1.")
                .arg(LastExpiry().toLocalTime().toString(QStringLiteral("yyyy/M/d H:mm")));
        default:
            return QString();
    }
}

int CloudShareRules::ExpirySeconds(const QDateTime& expiry)
{
    const qint64 seconds = expiry.toSecsSinceEpoch();
    // Anything before 1970 or beyond int range gives 0 rather than a truncated value.
    if (seconds < 0 || seconds > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(seconds);
}
