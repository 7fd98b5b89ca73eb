#pragma once

#include "gui/common/dialog_ex.h"

#include <memory>

class QLabel;

namespace Ui {
class VyManagerAboutDlg;
}

// The modal About window: logo, product name and version of the product customisation, the mobile
// app's code, and a copyright line that links to the maker's web page when that is an http or https
// address. A double-click on the version reveals the build line.
class VyManagerAboutDlg : public DialogEx
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrNotWebAddress = 1;

    explicit VyManagerAboutDlg(QWidget* parent = nullptr);
    ~VyManagerAboutDlg() override;

    // Only absolute http and https addresses with a host are web pages the dialog opens.
    static bool IsWebAddress(const QString& address);
    // The build line: internal version, build label, build date and time of this build.
    static QString BuildLine();

    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    // Opens a web page with the desktop's handler: kOk, or kErrNotWebAddress with nothing opened.
    int openUrl(const QString& url);

private:
    std::unique_ptr<Ui::VyManagerAboutDlg> m_ui;
};
