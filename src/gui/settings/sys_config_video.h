#pragma once

#include "records/api_data_config.h"

#include <QWidget>

namespace Ui {
class SysConfigVideo;
}

// Settings page of configuration 0: processing mode, display mode and stream transport; the GPU box
// stays hidden. A successful write hands the stored analysis flag on to the service again.
class SysConfigVideo : public QWidget
{
    Q_OBJECT

public:
    explicit SysConfigVideo(QWidget* parent = nullptr);
    ~SysConfigVideo() override;

    void LoadConfig();
    // 0 saved or unchanged, else the service's result.
    int Save();

private Q_SLOTS:
    void on_defaultBtn_clicked();

private:
    Ui::SysConfigVideo* m_ui;
    CVideoParam m_oStored;
};
