#include "gui/common/page_form.h"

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
