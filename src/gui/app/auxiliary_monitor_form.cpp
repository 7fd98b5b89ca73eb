/*
 * Builds and runs the auxiliary screen window, a FrameCentral tab area under an
 * AuxiliaryTitleForm, using the member copy of the main frame's page table. The title bar's
 * buttons drive maximise, restore and closing. The central area's signals hide the window during
 * full-screen video, pass out-dragged tabs on, and report that the last tab has left. Closing from
 * the button or from the system hands the pages back through ReleasePages before delete_aux_screen
 * goes out. m_bMaximized is the window's own record of its state, kept in step with the title
 * bar's copy and the button's pictures.
 */
#include "gui/app/auxiliary_monitor_form.h"

#include "gui/app/auxiliary_title_form.h"
#include "gui/app/frame_central.h"
#include "gui/common/page_form.h"
#include "ui_auxiliary_monitor_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QPushButton>

// Both classes index the same page table, so their counts must stay equal.
static_assert(AuxiliaryMonitorForm::kPageCount == FrameCentral::kPageCount, "one page table");

namespace {
// The maximise button's pictures for a window in normal size, and those of the restore button.
const char kMaxStyle[] =
    "QPushButton{max-height:24px; max-width:24px; min-height:24px; min-width:24px;"
    " background-image: url(:/png/frame_max_inactive.png);border:0px;}"
    " QPushButton:hover{background-image: url(:/png/frame_max_active.png);}"
    " QPushButton:pressed{background-image: url(:/png/frame_max_active.png);}";
const char kRestoreStyle[] =
    "QPushButton{max-height:24px; max-width:24px; min-height:24px; min-width:24px;"
    " background-image: url(:/png/frame_restore_inactive.png);border:0px;}"
    " QPushButton:hover{background-image: url(:/png/frame_restore_active.png);}"
    " QPushButton:pressed{background-image: url(:/png/frame_restore_active.png);}";
}  // namespace

// A null table leaves every slot of m_pages null, so the tab area gets no tabs.
AuxiliaryMonitorForm::AuxiliaryMonitorForm(QWidget* const pages[kPageCount], QWidget* parent)
    : WaitTaskWidget(parent, true), m_ui(new Ui::AuxiliaryMonitorForm)
{
    Build(pages);
}

AuxiliaryMonitorForm::AuxiliaryMonitorForm(PageForm* const pages[kPageCount], QWidget* parent)
    : WaitTaskWidget(parent, true), m_ui(new Ui::AuxiliaryMonitorForm)
{
    // Each PageForm pointer is converted to a QWidget pointer so both constructors share Build; a
    // null table stays null.
    QWidget* widgets[kPageCount] = {};
    for (int id = 0; pages != nullptr && id < kPageCount; ++id) {
        widgets[id] = pages[id];
    }
    Build(pages != nullptr ? widgets : nullptr);
}

AuxiliaryMonitorForm::~AuxiliaryMonitorForm()
{
    // Pages in the stack go back to the main window before the child widgets, the tab area among
    // them, are destroyed with this one.
    m_pCentral->ReleasePages();
    delete m_ui;
}

void AuxiliaryMonitorForm::Build(QWidget* const pages[kPageCount])
{
    // Runs first, because mainLayout only exists after setupUi.
    m_ui->setupUi(this);
    // The custom hint without a title hint drops the system title bar; AuxiliaryTitleForm takes
    // its place.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    for (int id = 0; pages != nullptr && id < kPageCount; ++id) {
        m_pages[id] = pages[id];
    }

    m_pCentral = new FrameCentral(this);
    // The area gets the member copy, which outlives the caller's table.
    m_pCentral->InitTabs(m_pages, false);

    m_pTitle = new AuxiliaryTitleForm(this);
    // The bar starts with the maximise picture, matching m_bMaximized being false.
    m_pTitle->GetMaxButton()->setStyleSheet(QString::fromLatin1(kMaxStyle));

    connect(m_pTitle, &AuxiliaryTitleForm::showMax, this, &AuxiliaryMonitorForm::showMax);
    connect(m_pTitle, &AuxiliaryTitleForm::closeWnd, this, &AuxiliaryMonitorForm::close_slot);
    connect(m_pCentral, &FrameCentral::sig_full_screen, this, &AuxiliaryMonitorForm::OnVideoFullScreen);
    connect(m_pCentral, &FrameCentral::dragTab_out, this, &AuxiliaryMonitorForm::dragTab_out);
    // Queued: the tab bar is still inside its drag when it reports itself empty.
    connect(m_pCentral, &FrameCentral::shut_down_aux, this, &AuxiliaryMonitorForm::OnAuxShutdown, Qt::QueuedConnection);

    m_ui->mainLayout->addWidget(m_pTitle);
    m_ui->mainLayout->addWidget(m_pCentral);
}

int AuxiliaryMonitorForm::OpenPage(int id)
{
    return m_pCentral->OpenPage(id, true, false);
}

bool AuxiliaryMonitorForm::ShowPage(int id, bool append, bool bringForward)
{
    return m_pCentral->ShowPage(id, append, bringForward);
}

QList<int> AuxiliaryMonitorForm::GetTabIds() const
{
    return m_pCentral->GetTabIds();
}

int AuxiliaryMonitorForm::GetCurrentPageId() const
{
    return m_pCentral->GetCurrentPageId();
}

void AuxiliaryMonitorForm::showMax()
{
    if (m_bMaximized) {
        showNormal();
        m_bMaximized = false;
        m_pTitle->SetMaximized(false);
        m_pTitle->GetMaxButton()->setStyleSheet(QString::fromLatin1(kMaxStyle));
    } else {
        showMaximized();
        m_bMaximized = true;
        // Sets the geometry to the available area of the window's screen, whatever showMaximized
        // produced.
        SnapToAvailable();
        m_pTitle->SetMaximized(true);
        m_pTitle->GetMaxButton()->setStyleSheet(QString::fromLatin1(kRestoreStyle));
    }
}

void AuxiliaryMonitorForm::close_slot()
{
    // The pages go back while the window still exists.
    m_pCentral->ReleasePages();
    // Last: the owner may destroy the window from here on.
    Q_EMIT delete_aux_screen(reinterpret_cast<VY_POINTER>(winId()));
}

void AuxiliaryMonitorForm::OnAuxShutdown()
{
    // Reached through the queued shut_down_aux connection, after the tab strip's close or drag has
    // returned.
    Q_EMIT delete_aux_screen(reinterpret_cast<VY_POINTER>(winId()));
}

void AuxiliaryMonitorForm::OnVideoFullScreen(bool full)
{
    // The window is hidden rather than closed, so its pages and tabs stay in place for when full
    // screen ends.
    setVisible(!full);
}

void AuxiliaryMonitorForm::resizeEvent(QResizeEvent* /*event*/)
{
    // A maximised window keeps the available area of its screen.
    if (m_bMaximized) {
        showMaximized();
        SnapToAvailable();
    }
}

void AuxiliaryMonitorForm::closeEvent(QCloseEvent* event)
{
    // The window goes through its own closing: pages back, then the owner destroys it.
    event->ignore();
    // Ignoring the event keeps Qt from closing the window itself; it is destroyed only by the
    // owner, on delete_aux_screen.
    close_slot();
}

void AuxiliaryMonitorForm::SnapToAvailable()
{
    // availableGeometry(this) is the area of the screen holding the window, less the space the
    // system reserves there.
    const QRect available = QApplication::desktop()->availableGeometry(this);
    // Only when it differs, so the resize this causes does not come back here for ever.
    if (geometry() != available) {
        setGeometry(available);
    }
}
