/*
 * Collects each message that PopInfo reports with already_show_msg, prepending it to m_oMsgs, so
 * the newest comes first. MsgModel reads that list through a pointer, and RefreshAll makes the
 * table show the new row.
 */
#include "gui/alarm/pop_info_list.h"

#include "gui/alarm/msg_model.h"
#include "gui/common/pop_info.h"
#include "gui/common/q_no_focus_delegate.h"
#include "ui_pop_info_list.h"

PopInfoList::PopInfoList(QWidget* parent) : QWidget(parent), m_ui(new Ui::PopInfoList)
{
    m_ui->setupUi(this);
    m_ui->frame->setObjectName(QStringLiteral("FramePop"));
    m_pModel = new MsgModel(m_ui->tableView, &m_oMsgs);
    m_pModel->SetCheckable(false);
    m_ui->tableView->setModel(m_pModel);
    m_ui->tableView->setItemDelegate(new QNoFocusDelegate);
    m_ui->tableView->itemDelegate()->setParent(m_ui->tableView);
    m_ui->tableView->setColumnWidth(0, 100);
    m_ui->tableView->setColumnWidth(1, 100);
    m_ui->tableView->setColumnWidth(2, 500);
    connect(PopInfo::GetInstance(), &PopInfo::already_show_msg, this, &PopInfoList::OnShowMsg);
}

PopInfoList::~PopInfoList()
{
    // The view drops the model before the model is deleted, so it never holds a freed model.
    m_ui->tableView->setModel(nullptr);
    delete m_pModel;
    delete m_ui;
}

void PopInfoList::OnShowMsg(const PopMsg& msg)
{
    m_oMsgs.prepend(msg);
    m_pModel->RefreshAll();
}
