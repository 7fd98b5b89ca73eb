#include "gui/settings/sys_config_dlg.h"

#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/settings/sys_config_mail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

constexpr int kTitleBand = 30;  // kept free for the dialog's title bar
constexpr int kTreeWidth = 180;
constexpr int kPageRole = Qt::UserRole;

// A page not built yet: its name, nothing to save.
QWidget* NamedPage(const QString& name)
{
    auto* page = new QWidget();
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(name, page);
    label->setObjectName(QStringLiteral("ModuleName"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

}  // namespace

SysConfigDlg::SysConfigDlg(int page, QWidget* parent) : DialogEx(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("SysConfigDlg"));
    }
    resize(772, 466);
    setWindowTitle(tr("System Configuration"));

    auto* outer = new QVBoxLayout(this);
    outer->addSpacing(kTitleBand);
    auto* content = new QHBoxLayout();
    outer->addLayout(content);

    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("frame"));
    left->setFrameShape(QFrame::StyledPanel);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setSpacing(0);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_pTree = new QTreeWidget(left);
    m_pTree->setObjectName(QStringLiteral("oTreeWidget"));
    m_pTree->setHeaderHidden(true);
    m_pTree->setFixedWidth(kTreeWidth);
    m_pTree->setFocusPolicy(Qt::NoFocus);
    m_pTree->setFrameShape(QFrame::Box);
    m_pTree->setLineWidth(0);
    leftLayout->addWidget(m_pTree);
    content->addWidget(left);

    auto* right = new QFrame(this);
    right->setObjectName(QStringLiteral("frame_2"));
    right->setFrameShape(QFrame::StyledPanel);
    auto* rightLayout = new QVBoxLayout(right);
    m_pStack = new QStackedWidget(right);
    m_pStack->setObjectName(QStringLiteral("oStackedWidget"));
    m_pStack->setFocusPolicy(Qt::NoFocus);
    rightLayout->addWidget(m_pStack, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    const std::pair<const char*, QString> buttonNames[] = {
        {"btnOK", tr("OK")}, {"btnCancel", tr("Cancel")}, {"btnApply", tr("Apply")}};
    std::vector<QPushButton*> made;
    for (const auto& b : buttonNames) {
        auto* button = new QPushButton(b.second, right);
        button->setObjectName(QString::fromLatin1(b.first));
        buttons->addWidget(button);
        made.push_back(button);
    }
    rightLayout->addLayout(buttons);
    content->addWidget(right, 1);
    QMetaObject::connectSlotsByName(this);
    // The style sheet's name for common buttons; the slots are bound by name already.
    for (QPushButton* button : made) {
        button->setObjectName(QStringLiteral("btnPublic"));
    }

    // The tree: three groups, each item showing the stack index of its page.
    const struct {
        QString group;
        int groupPage;
        std::vector<std::pair<QString, int>> children;
    } groups[] = {
        {tr("Audio & Video"), 0, {{tr("Video"), 0}, {tr("Picture"), 2}, {tr("Recording"), 3}}},
        {tr("System"), 4, {{tr("Startup"), 4}, {tr("Log"), 5}, {tr("Maintenance"), 6}}},
        {tr("Operation"), 7, {{tr("Alarm"), 7}, {tr("Service"), 8}, {tr("Email"), kMailPage}}},
    };
    QString pageNames[kPageCount];
    pageNames[1] = tr("Audio");
    pageNames[10] = tr("File Management");
    for (const auto& g : groups) {
        auto* top = new QTreeWidgetItem(m_pTree, QStringList(g.group));
        top->setData(0, kPageRole, g.groupPage);
        for (const auto& child : g.children) {
            auto* item = new QTreeWidgetItem(top, QStringList(child.first));
            item->setData(0, kPageRole, child.second);
            pageNames[child.second] = child.first;
        }
    }
    m_pTree->expandAll();
    connect(m_pTree, &QTreeWidget::itemClicked, this, &SysConfigDlg::showSelectedView);

    for (int index = 0; index < kPageCount; ++index) {
        if (index == kMailPage) {
            m_pMail = new SysConfigMail();
            m_pStack->insertWidget(index, m_pMail);
        } else {
            m_pStack->insertWidget(index, NamedPage(pageNames[index]));
        }
    }
    m_pStack->setCurrentIndex(page >= 0 && page < kPageCount ? page : 0);
    setWindowModality(Qt::ApplicationModal);
}

SysConfigDlg::~SysConfigDlg() = default;

int SysConfigDlg::GetPage() const
{
    return m_pStack->currentIndex();
}

void SysConfigDlg::showSelectedView(QTreeWidgetItem* item, int /*column*/)
{
    if (item == nullptr) {
        return;
    }
    bool ok = false;
    const int page = item->data(0, kPageRole).toInt(&ok);
    if (ok && page >= 0 && page < kPageCount) {
        m_pStack->setCurrentIndex(page);
    }
}

int SysConfigDlg::SaveAll()
{
    // Pages are saved in the fixed order video, audio, snapshot, recording, start-up, log, alarm, time
    // service, mail, file management; only the mail page has anything to save so far.
    return m_pMail->Save() != 0 ? 1 : 0;
}

bool SysConfigDlg::SaveAndReport()
{
    const bool saved = SaveAll() == 0;
    const QString text =
        saved ? tr("System configurations saved successfully.") : tr("Failed to save system configurations.");
    PopInfo::GetInstance()->AddMsg(PopMsg(1, text, std::string(), -1));
    return saved;
}

void SysConfigDlg::on_btnOK_clicked()
{
    if (SaveAndReport()) {
        accept();
    }
}

void SysConfigDlg::on_btnCancel_clicked()
{
    reject();
}

void SysConfigDlg::on_btnApply_clicked()
{
    SaveAndReport();
}
