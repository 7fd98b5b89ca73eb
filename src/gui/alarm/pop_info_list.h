#pragma once

#include "gui/common/pop_msg.h"

#include <QList>
#include <QWidget>

class MsgModel;

namespace Ui {
class PopInfoList;
}

// The "Info" page of the alarm pop-up: every message the corner notification has shown (or flushed
// by its Close), newest first, for the whole run.
class PopInfoList : public QWidget
{
    Q_OBJECT

public:
    explicit PopInfoList(QWidget* parent = nullptr);
    ~PopInfoList() override;

    const QList<PopMsg>& GetMsgs() const { return m_oMsgs; }
    MsgModel* GetModel() const { return m_pModel; }

public Q_SLOTS:
    void OnShowMsg(const PopMsg& msg);

private:
    Ui::PopInfoList* m_ui;
    QList<PopMsg> m_oMsgs;
    MsgModel* m_pModel = nullptr;
};
