/*
 * Builds a strip label holding a row of CSubTabButton above a container with a stacked layout.
 * Buttons and pages are added and removed together, so tab i always shows page i. AddTab, a click
 * and SetCurrentPage all end in SetCurrentTab, which checks only the current button and switches
 * the stack. Clear deletes both sides and sets the current index back to 0.
 */
#include "gui/common/sub_tab_widget.h"

#include "gui/common/sub_tab_button.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {
constexpr int kStripSpacing = 10;
constexpr int kStripSideMargin = 5;
}  // namespace

CSubTabWidget::CSubTabWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pStrip = new QLabel(this);
    m_pStrip->setObjectName(QStringLiteral("SubCustomTabBar"));
    m_pStripLayout = new QHBoxLayout(m_pStrip);
    m_pStripLayout->setSpacing(kStripSpacing);
    m_pStripLayout->setContentsMargins(kStripSideMargin, 0, kStripSideMargin, 0);
    // The stretch stays last, so the tabs sit at the left in the order they were added.
    m_pStripLayout->addStretch();

    m_pContainer = new QWidget(this);
    m_pStack = new QStackedLayout(m_pContainer);

    layout->addWidget(m_pStrip);
    layout->addWidget(m_pContainer);
}

// Buttons and sub-pages are children of the widget and its container.
CSubTabWidget::~CSubTabWidget() = default;

int CSubTabWidget::AddTab(const QString& title, QWidget* page)
{
    if (page == nullptr) {
        return kErrNullPage;
    }
    // Refused so that buttons and stacked pages stay one to one.
    if (m_pStack->indexOf(page) >= 0) {
        return kErrDuplicate;
    }
    // Read before the append: with two tabs the new one gets index 2, which is its slot in the
    // strip ahead of the stretch and its page's index in the stack.
    const int index = m_oButtons.size();
    auto* button = new CSubTabButton(this);
    button->setObjectName(QStringLiteral("CustomTabBtn"));
    connect(button, &CSubTabButton::clicked, this, &CSubTabWidget::on_tabbar_clicked);
    button->SetText(title);
    button->SetIndex(index);
    m_pStripLayout->insertWidget(index, button);
    m_oButtons.append(button);

    m_pStack->setContentsMargins(0, 0, 0, 0);
    m_pStack->addWidget(page);
    // The new tab becomes current, so AddTab returns kOk once the checks pass.
    return SetCurrentTab(index);
}

int CSubTabWidget::SetCurrentTab(int index)
{
    if (!ValidIndex(index)) {
        qDebug() << "CSubTabWidget::SetCurrentTab error!!!" << index;
        return kErrBadIndex;
    }
    m_nCurrentIndex = index;
    m_pStrip->setVisible(true);
    // Indices are rewritten on every switch, so each button's clicked reports its present
    // position.
    for (int i = 0; i < m_oButtons.size(); ++i) {
        CSubTabButton* button = m_oButtons.at(i);
        button->SetIndex(i);
        button->setVisible(true);
        button->setChecked(i == m_nCurrentIndex);
    }
    m_pStack->setCurrentIndex(index);
    return kOk;
}

QWidget* CSubTabWidget::GetPage(int index) const
{
    return ValidIndex(index) ? m_pStack->widget(index) : nullptr;
}

int CSubTabWidget::SetCurrentPage(QWidget* page)
{
    // A null page and a page from elsewhere both give -1, hence kErrNotInStack.
    const int index = page != nullptr ? m_pStack->indexOf(page) : -1;
    if (index < 0) {
        return kErrNotInStack;
    }
    return SetCurrentTab(index);
}

CSubTabButton* CSubTabWidget::GetButton(int index) const
{
    return ValidIndex(index) ? m_oButtons.at(index) : nullptr;
}

int CSubTabWidget::Clear()
{
    // The stack is emptied from its front, and each page is taken out of the layout before it is
    // deleted.
    for (CSubTabButton* button : m_oButtons) {
        m_pStripLayout->removeWidget(button);
        delete button;
    }
    m_oButtons.clear();
    while (m_pStack->count() > 0) {
        QWidget* page = m_pStack->widget(0);
        m_pStack->removeWidget(page);
        delete page;
    }
    m_nCurrentIndex = 0;
    return kOk;
}

void CSubTabWidget::on_tabbar_clicked(int index)
{
    if (!ValidIndex(index)) {
        return;
    }
    // A receiver reading GetCurrentIndex in its slot still sees the previous tab.
    Q_EMIT sendTabIndex(index);
    SetCurrentTab(index);
}

void CSubTabWidget::paintEvent(QPaintEvent* /*event*/)
{
    // Lets a style-sheet background reach this plain widget.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
