#include "gui/playback/task_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
constexpr unsigned int kLastDownloadKind = 1;
constexpr unsigned int kLastBatchKind = 7;
constexpr int kTitleBand = 30;  // kept free for the dialog's title bar

QWidget* EmptyTab(const QString& text, QWidget* parent)
{
    auto* tab = new QWidget(parent);
    auto* layout = new QVBoxLayout(tab);
    auto* label = new QLabel(text, tab);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return tab;
}
}  // namespace

TaskWindow::TaskWindow(QWidget* parent) : DialogEx(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("TaskWindow"));
    }
    resize(870, 651);
    setWindowTitle(tr("Task Management"));

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(kTitleBand);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("devMaintainWidget"));
    m_pTabs->addTab(EmptyTab(tr("No batch configuration tasks."), m_pTabs), tr("Batch Configuration"));
    m_pTabs->addTab(EmptyTab(tr("No recording downloads."), m_pTabs), tr("Recording Download"));
    m_pTabs->setCurrentIndex(kDownloadTab);
    layout->addWidget(m_pTabs);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("btnPublic"));
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &TaskWindow::reject);
}

TaskWindow::~TaskWindow() = default;

int TaskWindow::SelectTabByType(int kind)
{
    // Negative kinds wrap to large unsigned values and fall out with the other unknown ones.
    const unsigned int value = static_cast<unsigned int>(kind);
    if (value <= kLastDownloadKind) {
        m_pTabs->setCurrentIndex(kDownloadTab);
        return kOk;
    }
    if (value <= kLastBatchKind) {
        m_pTabs->setCurrentIndex(kBatchTab);
        return kOk;
    }
    return kErrBadKind;
}

int TaskWindow::GetCurrentTab() const
{
    return m_pTabs->currentIndex();
}
