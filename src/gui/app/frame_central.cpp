/*
 * Gives a main or auxiliary window its tab area by wrapping one module tab bar and handing it the
 * main window's page table. InitTabs must run once before the other calls: it stores the table,
 * hooks the video pages' full-screen signal and, in the main window only, opens the home page.
 * Later requests check the id, add the page to the bar and show it, passing the bar's codes
 * through.
 */
#include "gui/app/frame_central.h"

#include "gui/app/custom_tab_widget.h"

#include <QHBoxLayout>

// Breaks the build if a forwarded bar code and the area's own constant ever differ.
static_assert(FrameCentral::kErrBadPageId == CCustomTabWidget::kErrBadPageId &&
                  FrameCentral::kErrNoPage == CCustomTabWidget::kErrNoPage &&
                  FrameCentral::kErrInitialised == CCustomTabWidget::kErrInitialised &&
                  FrameCentral::kErrOpenElsewhere == CCustomTabWidget::kErrOpenElsewhere &&
                  FrameCentral::kPageCount == CCustomTabWidget::kPageCount,
              "the area passes the tab bar's codes on");

namespace {
// The live pages of the four screens and the playback page, the pages that show video full screen.
constexpr int kVideoPages[] = {1, 10, 11, 12, 2};
}  // namespace

FrameCentral::FrameCentral(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pTabWidget = new CCustomTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("MainCustomTab"));
    layout->addWidget(m_pTabWidget);

    connect(m_pTabWidget, &CCustomTabWidget::dragTab_out, this, &FrameCentral::dragTab_out);
    connect(m_pTabWidget, &CCustomTabWidget::shut_down_aux, this, &FrameCentral::shut_down_aux);
}

FrameCentral::~FrameCentral() = default;

int FrameCentral::InitTabs(QWidget* const pages[kPageCount], bool isMain)
{
    if (pages == nullptr) {
        return kErrNoPage;
    }
    if (m_bInitialised) {
        return kErrInitialised;
    }
    const int result = m_pTabWidget->InitTabs(pages, isMain);
    if (result != CCustomTabWidget::kOk) {
        return result;
    }
    m_bInitialised = true;
    m_bMain = isMain;
    for (int id = 0; id < kPageCount; ++id) {
        m_pages[id] = pages[id];
    }

    // Every area hears every video page once; only the one holding the page passes it on.
    for (int id : kVideoPages) {
        QWidget* page = m_pages[id];
        // Pages are plain QWidget pointers, so the signal is found by name at run time; a page
        // without it is skipped, and UniqueConnection stops a second InitTabs path from doubling
        // the emit.
        if (page != nullptr && page->metaObject()->indexOfSignal("sig_full_screen(int,bool)") >= 0) {
            connect(page, SIGNAL(sig_full_screen(int, bool)), this, SLOT(OnVideoFullScreen(int, bool)),
                    Qt::UniqueConnection);
        }
    }
    m_pTabWidget->ConnectMenuActions();

    if (m_bMain && m_pages[0] != nullptr) {
        m_pTabWidget->AddPage(0, m_pages[0]);
        m_pTabWidget->ShowPage(0, false, true);
    }
    return kOk;
}

int FrameCentral::ShowTabAtEnd(int id)
{
    if (!ValidId(id)) {
        return kErrBadPageId;
    }
    return m_pTabWidget->ShowPage(id, true, false) ? kOk : kErrNotShown;
}

void FrameCentral::showTab_slot(int id)
{
    if (ValidId(id)) {
        m_pTabWidget->ShowPage(id, false, true);
    }
}

void FrameCentral::CloseTabById(int id)
{
    m_pTabWidget->CloseTab(id, true);
}

bool FrameCentral::ShowPage(int id, bool append, bool bringForward)
{
    return m_pTabWidget->ShowPage(id, append, bringForward);
}

int FrameCentral::OpenPage(int id, bool append, bool bringForward)
{
    // Tested before the range and null checks, so id 9 gives kErrNotATab rather than kErrNoPage
    // from its null slot.
    if (id == kSysConfigPage) {
        return kErrNotATab;
    }
    if (!ValidId(id)) {
        return kErrBadPageId;
    }
    if (m_pages[id] == nullptr) {
        return kErrNoPage;
    }
    // A refusal such as kErrOpenElsewhere, when another area holds the page, is returned and
    // nothing is shown.
    const int result = m_pTabWidget->AddPage(id, m_pages[id]);
    if (result != CCustomTabWidget::kOk) {
        return result;
    }
    return m_pTabWidget->ShowPage(id, append, bringForward) ? kOk : kErrNotShown;
}

QList<int> FrameCentral::GetTabIds() const
{
    return m_pTabWidget->GetTabIds();
}

int FrameCentral::GetCurrentPageId() const
{
    return m_pTabWidget->GetCurrentPageId();
}

int FrameCentral::ReleasePages()
{
    return m_pTabWidget->ReleasePages();
}

void FrameCentral::OnVideoFullScreen(int id, bool full)
{
    // Every area gets the signal; only the one whose row or overflow list holds the id re-emits
    // it.
    if (GetTabIds().contains(id)) {
        Q_EMIT sig_full_screen(full);
    }
}
