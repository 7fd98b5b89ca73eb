#include "gui/playback/play_back_form.h"

#include "gui/app/home_btn.h"

#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QString TimeText(VY_TIME_T seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
}  // namespace

PlayBackForm::PlayBackForm(QWidget* parent) : PageForm(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    m_pName = new QLabel(this);
    m_pName->setObjectName(QStringLiteral("ModuleName"));
    m_pName->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pName);
    m_pRequest = new QLabel(this);
    m_pRequest->setObjectName(QStringLiteral("PlayBackRequest"));
    m_pRequest->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pRequest);
    layout->addStretch();
    ResetForUser();
}

PlayBackForm::~PlayBackForm() = default;

void PlayBackForm::ResetForUser()
{
    m_pName->setText(HomeBtn::GetModuleName(kPageId));
    ShowRequest();
}

int PlayBackForm::OnRecordedPlayBack(const QList<VY_ULONGLONG>& cameras, VY_TIME_T begin, VY_TIME_T end)
{
    if (end < begin) {
        return kErrBadPeriod;
    }
    m_oCameras = cameras;
    m_nBegin = begin;
    m_nEnd = end;
    m_bRequested = true;
    ShowRequest();
    return kOk;
}

void PlayBackForm::ShowRequest()
{
    if (!m_bRequested) {
        m_pRequest->clear();
        return;
    }
    m_pRequest->setText(tr("Recordings of %n camera(s) from %1 to %2", nullptr, m_oCameras.size())
                            .arg(TimeText(m_nBegin), TimeText(m_nEnd)));
}
