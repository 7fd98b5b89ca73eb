#include "gui/live/live_form.h"

#include "gui/app/home_btn.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kMainLivePage = 1;
constexpr int kMainScreen = 0;
constexpr int kFirstAuxScreen = 2;
constexpr int kLastAuxScreen = 4;
constexpr int kFirstAuxLivePage = 10;
}  // namespace

LiveForm::LiveForm(int screen, QWidget* parent) : PageForm(parent), m_nScreen(screen)
{
    auto* layout = new QVBoxLayout(this);
    m_pName = new QLabel(Name(), this);
    m_pName->setObjectName(QStringLiteral("ModuleName"));
    m_pName->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pName);
}

LiveForm::~LiveForm() = default;

int LiveForm::PageIdOfScreen(int screen)
{
    if (screen == kMainScreen) {
        return kMainLivePage;
    }
    if (screen >= kFirstAuxScreen && screen <= kLastAuxScreen) {
        return kFirstAuxLivePage + screen - kFirstAuxScreen;
    }
    return -1;
}

QString LiveForm::Name() const
{
    const int pageId = PageIdOfScreen(m_nScreen);
    return pageId < 0 ? HomeBtn::GetModuleName(kMainLivePage) : HomeBtn::GetTabName(pageId);
}

void LiveForm::ResetForUser()
{
    m_pName->setText(Name());
}

void LiveForm::frameMoveSlot(int /*pageId*/) {}

void LiveForm::frameShowSlot(int /*pageId*/) {}

void LiveForm::frameMinimizeSlot(int /*pageId*/) {}

int LiveForm::RestoreIntLayout()
{
    return kOk;
}
