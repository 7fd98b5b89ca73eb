/*
 * Stores a mail address and its display name as given; the constructor takes the address first and
 * the name second.
 */
#include "mail/emailaddress.h"

EmailAddress::EmailAddress(const QString& emailAddress, const QString& displayName)
    : name(displayName), address(emailAddress)
{}

EmailAddress::~EmailAddress() = default;

void EmailAddress::setName(const QString& value)
{
    this->name = value;
}

void EmailAddress::setAddress(const QString& value)
{
    this->address = value;
}

QString EmailAddress::getName() const
{
    return name;
}

QString EmailAddress::getAddress() const
{
    return address;
}
