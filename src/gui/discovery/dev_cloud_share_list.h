#pragma once

#include "gui/common/dialog_ex.h"

#include <vector>

class CShareDevInfo;

namespace Ui {
class DevCloudShareList;
}

// The modal "My Sharing Records" dialog: the shares this cloud account has given, one row each,
// read when it is built; one click on a row's "Cancel Sharing" ends that share and reads the list
// again. A list that cannot be read shows its failure's text ("none shared" shows nothing).
class DevCloudShareList : public DialogEx
{
    Q_OBJECT

public:
    enum Column {
        kNameColumn = 0,
        kUserColumn,
        kRightsColumn,
        kValidUntilColumn,
        kDescriptionColumn,
        kOperationColumn,
        kColumnCount
    };

    explicit DevCloudShareList(QWidget* parent = nullptr);
    ~DevCloudShareList() override;

    void RefreshList();
    const std::vector<CShareDevInfo>& GetRecords() const { return m_oRecords; }

private Q_SLOTS:
    void on_btnClose_clicked();
    void on_tableWidget_cellClicked(int row, int column);

private:
    Ui::DevCloudShareList* m_ui;
    std::vector<CShareDevInfo> m_oRecords;
};
