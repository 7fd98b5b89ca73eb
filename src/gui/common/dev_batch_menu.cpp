/*
 * A button that owns its menu and opens it just below itself on every click.
 */
#include "gui/common/dev_batch_menu.h"

#include <QMenu>

DevBatchMenu::DevBatchMenu(QWidget* parent) : QPushButton(parent), m_pMenu(new QMenu(this))
{
    connect(this, &QPushButton::clicked, this, &DevBatchMenu::popupMenu);
}

void DevBatchMenu::popupMenu()
{
    m_pMenu->exec(mapToGlobal(QPoint(0, height())));
}
