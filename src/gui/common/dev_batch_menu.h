#pragma once

#include <QPushButton>

class QMenu;

// A push button that opens its own pop-up menu under its bottom-left corner when clicked. The
// caller fills the menu; the chosen action reports through its own signals.
class DevBatchMenu : public QPushButton
{
    Q_OBJECT

public:
    explicit DevBatchMenu(QWidget* parent = nullptr);

    QMenu* GetMenu() const { return m_pMenu; }

public Q_SLOTS:
    void popupMenu();

private:
    QMenu* m_pMenu;
};
