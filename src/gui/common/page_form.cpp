#include "gui/common/page_form.h"

#include <QEvent>

PageForm::PageForm(QWidget* parent) : WaitTaskWidget(parent, true) {}

PageForm::~PageForm() = default;

int PageForm::SetPageId(int id)
{
    if (id < 0 || id > kMaxPageId) {
        return kErrBadPageId;
    }
    m_nPageId = id;
    return kOk;
}

void PageForm::OnPageActivated() {}

void PageForm::OnPageClosed() {}

void PageForm::BuildOnFirstShow() {}

void PageForm::EnsureBuilt()
{
    if (!m_bBuilt) {
        m_bBuilt = true;
        BuildOnFirstShow();
    }
}

bool PageForm::event(QEvent* event)
{
    // The polish comes before the page and its children are laid out and shown, and it polishes the
    // children made here too.
    if (event->type() == QEvent::Polish) {
        EnsureBuilt();
    }
    return WaitTaskWidget::event(event);
}
