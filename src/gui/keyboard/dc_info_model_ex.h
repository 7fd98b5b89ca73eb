#pragma once

#include "gui/keyboard/keyboard_number_model.h"
#include "records/api_data_misc.h"

#include <QList>
#include <QString>

class TableViewEx;

// The keyboard decoder channel table: keyboard number and "<decoder name>-<channel index>" of the
// panel's entries (read in place; the panel owns them). Checks belong to keyboard numbers.
class DCInfoModelEx : public KeyboardNumberModel<CNetKBChannelInfo>
{
    Q_OBJECT

public:
    enum Column { kCheckColumn = 0, kNumberColumn, kChannelColumn, kColumnCount };

    DCInfoModelEx(TableViewEx* view, QList<CNetKBChannelInfo>* rows, QObject* parent = nullptr);
    ~DCInfoModelEx() override;

    // "%1-%2": the decoder's name (empty when the service has no such device) and the channel
    // index from 0.
    static QString ChannelText(unsigned long long channelId);

protected:
    QString CellText(const CNetKBChannelInfo& entry, int column) const override;
};
