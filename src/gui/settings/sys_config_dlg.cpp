#include "gui/settings/sys_config_dlg.h"

#include "gui/common/module_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kSettingsPage = ModuleTable::kSysConfigPage;
constexpr int kTitleBand = 30;  // kept free for the dialog's title bar
}  // namespace

SysConfigDlg::SysConfigDlg(int page, QWidget* parent)
    : DialogEx(parent), m_nPage(page >= 0 && page < kPageCount ? page : 0)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("SysConfigDlg"));
    }
    resize(772, 466);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(tr("System Configuration"));

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(kTitleBand);
    auto* name = new QLabel(ModuleTable::GetModuleName(kSettingsPage), this);
    name->setObjectName(QStringLiteral("ModuleName"));
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("btnPublic"));
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &SysConfigDlg::reject);
}

SysConfigDlg::~SysConfigDlg() = default;
