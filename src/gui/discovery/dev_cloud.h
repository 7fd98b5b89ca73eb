#pragma once

#include <QWidget>

class QTableWidget;

// The cloud account's device page, in its least form: the table of the account's devices, empty
// until the operator logs in to a cloud account.
class DevCloud : public QWidget
{
    Q_OBJECT

public:
    explicit DevCloud(QWidget* parent = nullptr);
    ~DevCloud() override;

    // Its part of the per-user reset: the page holds nothing that depends on the user.
    void ResetForUser();

    QTableWidget* GetTable() const { return m_pTable; }

private:
    QTableWidget* m_pTable = nullptr;
};
