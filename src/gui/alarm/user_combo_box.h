#pragma once

#include <QComboBox>

// The "Acknowledged By" choice of the alarm history: each time it opens it lists again the users the
// logged-in user may see (those of a lower rank, that is a greater level, and the user himself).
class UserComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit UserComboBox(QWidget* parent = nullptr);
    ~UserComboBox() override;

    // Refills the list; false (with the failure posted) when the users cannot be read.
    bool Refill();
    void showPopup() override;
};
