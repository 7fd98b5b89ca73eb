/*
 * Dialog that picks the home preset and idle time of a PTZ camera. The constructor fills the
 * preset box from the given list, with each preset's id as item data, then selects the current
 * preset and sets the time. GetHomeInfo and IsHomeEnabled read the choice back once the dialog
 * closes.
 */
#include "gui/ptz/live_set_home.h"

#include "records/api_data_device.h"
#include "ui_live_set_home.h"

#include <QListView>

namespace {
constexpr int kSecondsMax = 3600;
constexpr int kSecondsMinShort = 1;
constexpr int kSecondsMin = 60;
}  // namespace

LiveSetHome::LiveSetHome(const std::list<CResourceBean>& presets, int currentPreset, int seconds, bool shortMinimum,
                         QWidget* parent)
    : DialogEx(parent), m_ui(new Ui::LiveSetHome)
{
    setObjectName(QStringLiteral("PopDialog"));
    m_ui->setupUi(this);
    // shortMinimum lowers the minimum from 60 seconds to 1; the maximum stays 3600.
    m_ui->oTime->SetNumberRange(kSecondsMax, shortMinimum ? kSecondsMinShort : kSecondsMin, m_ui->lbTimeTip);

    m_ui->oOkBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oCancelBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oPreset->setObjectName(QStringLiteral("combPublic"));
    m_ui->oPreset->setView(new QListView(m_ui->oPreset));

    QString current;
    for (const CResourceBean& preset : presets) {
        const QString text =
            QStringLiteral("%1[%2]").arg(QString::number(preset.m_nId), QString::fromStdString(preset.m_strName));
        m_ui->oPreset->addItem(text, preset.m_nId);
        // Each match is chosen by its text, so the last match decides which text is looked up.
        if (preset.m_nId == currentPreset)
            current = text;
    }
    // No match leaves no item selected; findText picks the first item with that text.
    m_ui->oPreset->setCurrentIndex(current.isNull() ? -1 : m_ui->oPreset->findText(current));
    m_ui->oTime->setText(QString::number(seconds));

    // Connected before the check below, so a state change there reaches setHomeSatae.
    connect(m_ui->useHP, &QCheckBox::toggled, this, &LiveSetHome::setHomeSatae);
    m_ui->useHP->setChecked(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

LiveSetHome::~LiveSetHome()
{
    delete m_ui;
}

int LiveSetHome::GetHomeInfo(int* preset, int* seconds) const
{
    // Either pointer being null gives 2; otherwise preset is 0 when nothing is selected, and time
    // text that is not a number reads as 0.
    if (preset == nullptr || seconds == nullptr)
        return 2;
    *preset = m_ui->oPreset->currentIndex() < 0 ? 0 : m_ui->oPreset->currentData().toInt();
    *seconds = m_ui->oTime->text().toInt(nullptr, 10);
    return 0;
}

bool LiveSetHome::IsHomeEnabled() const
{
    return m_ui->useHP->isChecked();
}

void LiveSetHome::on_oOkBtn_clicked()
{
    accept();
}

void LiveSetHome::on_oCancelBtn_clicked()
{
    close();
}

void LiveSetHome::setHomeSatae(bool on)
{
    m_ui->oPreset->setEnabled(on);
    m_ui->oTime->setEnabled(on);
}
