#include "gui/discovery/dev_cloud.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

DevCloud::DevCloud(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pTable = new QTableWidget(0, 3, this);
    m_pTable->setHorizontalHeaderLabels({tr("Name"), tr("Serial No."), tr("Status")});
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->setShowGrid(false);
    m_pTable->setObjectName(QStringLiteral("PanelFrameless"));
    layout->addWidget(m_pTable);
}

DevCloud::~DevCloud() = default;

void DevCloud::ResetForUser() {}
