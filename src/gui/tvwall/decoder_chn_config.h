#pragma once

#include "common/common_types.h"
#include "gui/common/dialog_ex.h"

#include <QList>
#include <QString>

namespace Ui {
class DecoderChnConfig;
}

// Chooses the video output format of one decoder output channel: the decoder and the channel are
// shown read-only, the format box offers the codes the caller hands in. The caller reads the
// current format first and, once the dialog is accepted, the chosen code with GetFormat.
class DecoderChnConfig : public DialogEx
{
    Q_OBJECT

public:
    explicit DecoderChnConfig(QWidget* parent = nullptr);
    ~DecoderChnConfig() override;

    // channel: decoder id in the high 32 bits, output index (from 0) in the low 32 bits. A decoder
    // the service does not know leaves every field empty.
    void SetChannelInfo(VY_ULONGLONG channel, int format, const QList<int>& formats);
    // The code of the selected entry; 0 when none is selected.
    int GetFormat() const;
    // The text of an output format code (0 "PAL" to 20 "WSXGA60"); empty for any other code.
    static QString FormatText(int code);

public Q_SLOTS:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    Ui::DecoderChnConfig* m_ui;
};
