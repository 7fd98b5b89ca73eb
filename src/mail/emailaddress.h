#pragma once

#include "common/common_export.h"

#include <QObject>
#include <QString>

// One mail address with its display name; no check of its form is made here.
class VYM_SVC_EXPORT EmailAddress : public QObject
{
    Q_OBJECT
public:
    explicit EmailAddress(const QString& address = QString(), const QString& name = QString());
    ~EmailAddress() override;

    void setName(const QString& name);
    void setAddress(const QString& address);
    QString getName() const;
    QString getAddress() const;

private:
    QString name;
    QString address;
};
