#pragma once

#include "gui/common/dialog_ex.h"

// The "Voice Broadcast List" dialog in its least form: it offers no cameras, so it starts and stops
// no broadcast; OK and Cancel both close it.
class BroadcastDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit BroadcastDlg(QWidget* parent = nullptr);
    ~BroadcastDlg() override;
};
