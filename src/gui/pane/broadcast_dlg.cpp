#include "gui/pane/broadcast_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kTitleBand = 30;  // kept free for the dialog's title bar
}  // namespace

BroadcastDlg::BroadcastDlg(QWidget* parent) : DialogEx(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("BroadcastDlg"));
    }
    resize(408, 478);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Voice Broadcast List"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->addSpacing(kTitleBand);
    auto* empty = new QLabel(tr("No cameras can take part in a broadcast."), this);
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    layout->addWidget(empty, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("btnPublic"));
    buttons->addWidget(ok);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnPublic"));
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &BroadcastDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &BroadcastDlg::reject);
}

BroadcastDlg::~BroadcastDlg() = default;
