/*
 * Image adjustment window for a pane. SetImagePara loads a record's groups into check boxes and
 * sliders, and GetImagePara reads them back into a record. Every button press or slider move is
 * counted in m_nChanges. The window hides itself when it is deactivated and keeps its values.
 */
#include "gui/pane/video_image_ajust.h"

#include "records/api_data_user.h"
#include "ui_video_image_ajust.h"

#include <QEvent>

#include <utility>

VideoImageAjust::VideoImageAjust(QWidget* parent) : QWidget(parent), m_ui(new Ui::VideoImageAjust)
{
    m_ui->setupUi(this);
    // Qt::Window makes it a top-level window even with a parent, so it gets its own activation
    // events.
    setWindowFlags(Qt::Window);
    // The widget filters its own events; see eventFilter.
    installEventFilter(this);
    for (QAbstractButton* box :
         {static_cast<QAbstractButton*>(m_ui->EnableAjustImg),
          static_cast<QAbstractButton*>(m_ui->EnableDynamicContrast),
          static_cast<QAbstractButton*>(m_ui->contrastBright), static_cast<QAbstractButton*>(m_ui->contrastBlur),
          static_cast<QAbstractButton*>(m_ui->EnableStaticClear), static_cast<QAbstractButton*>(m_ui->EnableSharpeness),
          static_cast<QAbstractButton*>(m_ui->EnableAntishake)}) {
        // pressed is emitted on a user's press only, not by setChecked, so the checks set in
        // SetImagePara are not counted.
        connect(box, &QAbstractButton::pressed, this, &VideoImageAjust::OnRefreshImgPara);
    }
    for (QSlider* slider :
         {m_ui->sldBright, m_ui->sldContrast, m_ui->sldGamma, m_ui->sldHue, m_ui->sldSaturation, m_ui->sldIntensity,
          m_ui->sldStaticClear, m_ui->sldSharpeness, m_ui->sldReference, m_ui->sldInterframe}) {
        // Every slider shares the range 0 to kSliderMax; QSlider clamps values outside it.
        slider->setRange(0, kSliderMax);
        // valueChanged also fires on setValue, so values loaded by SetImagePara count as changes
        // too.
        connect(slider, &QSlider::valueChanged, this, &VideoImageAjust::OnRefreshImgPara);
    }
    // The sliders start at the record's defaults, so a group that is off reads back its default.
    CImageParaBean defaults;
    defaults.RestoreDefaultValue();
    const std::pair<QSlider*, int> starts[] = {
        {m_ui->sldBright, defaults.m_nBrightness},
        {m_ui->sldContrast, defaults.m_nContrast},
        {m_ui->sldGamma, defaults.m_nGamma},
        {m_ui->sldHue, defaults.m_nHue},
        {m_ui->sldSaturation, defaults.m_nSaturation},
        {m_ui->sldIntensity, defaults.m_nDynamicIntensity},
        {m_ui->sldStaticClear, defaults.m_nStaticClearLevel},
        {m_ui->sldSharpeness, defaults.m_nSharpnessLevel},
        {m_ui->sldReference, defaults.m_nAntiShakeRefFrame},
        {m_ui->sldInterframe, defaults.m_nAntiShakeFilter},
    };
    for (const auto& start : starts) {
        start.first->setValue(start.second);
    }
    // Setting the defaults above counted as changes, so the counter is reset and a fresh window
    // starts at 0.
    m_nChanges = 0;
}

VideoImageAjust::~VideoImageAjust()
{
    delete m_ui;
}

int VideoImageAjust::SetImagePara(const CImageParaBean& para, int tag)
{
    m_nTag = tag;
    const bool adjust = para.m_nAdjustImage == 1;
    m_ui->EnableAjustImg->setChecked(adjust);
    // The five picture sliders follow the adjust box. When it is off, they keep their current
    // values rather than the record's.
    for (QSlider* slider : {m_ui->sldBright, m_ui->sldSaturation, m_ui->sldContrast, m_ui->sldHue, m_ui->sldGamma}) {
        slider->setEnabled(adjust);
    }
    if (adjust) {
        m_ui->sldBright->setValue(para.m_nBrightness);
        m_ui->sldSaturation->setValue(para.m_nSaturation);
        m_ui->sldContrast->setValue(para.m_nContrast);
        m_ui->sldHue->setValue(para.m_nHue);
        m_ui->sldGamma->setValue(para.m_nGamma);
    }

    // Any nonzero mode turns dynamic contrast on. Mode 1 checks the bright button and every other
    // value checks the blur one; for example, 2 checks contrastBlur.
    const bool dynamic = para.m_nDynamicContrast != 0;
    m_ui->EnableDynamicContrast->setChecked(dynamic);
    m_ui->contrastBright->setEnabled(dynamic);
    m_ui->contrastBlur->setEnabled(dynamic);
    m_ui->sldIntensity->setEnabled(dynamic);
    if (dynamic) {
        // The two buttons are exclusive; checking one unchecks the other.
        if (para.m_nDynamicContrast == 1) {
            m_ui->contrastBright->setChecked(true);
        } else {
            m_ui->contrastBlur->setChecked(true);
        }
        m_ui->sldIntensity->setValue(para.m_nDynamicIntensity);
    }

    // Only exactly 1 switches this group on, as with sharpness and anti-shake, unlike dynamic
    // contrast where any nonzero value does.
    const bool staticClear = para.m_nStaticClear == 1;
    m_ui->EnableStaticClear->setChecked(staticClear);
    m_ui->sldStaticClear->setEnabled(staticClear);
    if (staticClear) {
        m_ui->sldStaticClear->setValue(para.m_nStaticClearLevel);
    }

    const bool sharpness = para.m_nSharpness == 1;
    m_ui->EnableSharpeness->setChecked(sharpness);
    m_ui->sldSharpeness->setEnabled(sharpness);
    if (sharpness) {
        m_ui->sldSharpeness->setValue(para.m_nSharpnessLevel);
    }

    const bool antiShake = para.m_nAntiShake == 1;
    m_ui->EnableAntishake->setChecked(antiShake);
    m_ui->sldReference->setEnabled(antiShake);
    m_ui->sldInterframe->setEnabled(antiShake);
    if (antiShake) {
        m_ui->sldReference->setValue(para.m_nAntiShakeRefFrame);
        m_ui->sldInterframe->setValue(para.m_nAntiShakeFilter);
    }
    // Always 0; nothing in the method fails.
    return 0;
}

int VideoImageAjust::GetImagePara(CImageParaBean& para) const
{
    para.m_nAdjustImage = m_ui->EnableAjustImg->isChecked() ? 1 : 0;
    // Slider values are written whether or not their group is on, so a group that is off passes
    // its slider's current value.
    para.m_nBrightness = m_ui->sldBright->value();
    para.m_nContrast = m_ui->sldContrast->value();
    para.m_nGamma = m_ui->sldGamma->value();
    para.m_nHue = m_ui->sldHue->value();
    para.m_nSaturation = m_ui->sldSaturation->value();
    if (!m_ui->EnableDynamicContrast->isChecked()) {
        para.m_nDynamicContrast = 0;
    } else {
        // When on, the mode is 1 for bright and 2 otherwise. A record loaded with mode 3 therefore
        // reads back as 2.
        para.m_nDynamicContrast = m_ui->contrastBright->isChecked() ? 1 : 2;
    }
    para.m_nDynamicIntensity = m_ui->sldIntensity->value();
    para.m_nStaticClear = m_ui->EnableStaticClear->isChecked() ? 1 : 0;
    para.m_nStaticClearLevel = m_ui->sldStaticClear->value();
    para.m_nSharpness = m_ui->EnableSharpeness->isChecked() ? 1 : 0;
    para.m_nSharpnessLevel = m_ui->sldSharpeness->value();
    para.m_nAntiShake = m_ui->EnableAntishake->isChecked() ? 1 : 0;
    para.m_nAntiShakeRefFrame = m_ui->sldReference->value();
    para.m_nAntiShakeFilter = m_ui->sldInterframe->value();
    return 0;
}

void VideoImageAjust::OnRefreshImgPara()
{
    // Only counts; nothing here reads the counter, and only the constructor resets it.
    ++m_nChanges;
}

bool VideoImageAjust::eventFilter(QObject* watched, QEvent* event)
{
    // Another window became active: the window closes and keeps its values.
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        hide();
        return true;
    }
    return false;
}
