#pragma once

#include <QWidget>

class CImageParaBean;
class QSlider;

namespace Ui {
class VideoImageAjust;
}

// The "Visual Effects" window: one control per field of a camera's picture parameters, five groups
// each switched on by its check box. It loads a record into its controls and reads them back without
// changing what it shows; it hides itself when another window becomes active.
class VideoImageAjust : public QWidget
{
    Q_OBJECT

public:
    // Every slider spans this range, which holds every field's default (100 among them).
    static constexpr int kSliderMax = 255;

    explicit VideoImageAjust(QWidget* parent = nullptr);
    ~VideoImageAjust() override;

    int SetImagePara(const CImageParaBean& para, int tag);
    int GetImagePara(CImageParaBean& para) const;

    int GetChangeCount() const { return m_nChanges; }
    int GetTag() const { return m_nTag; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    void OnRefreshImgPara();

private:
    Ui::VideoImageAjust* m_ui;
    int m_nChanges = 0;
    int m_nTag = 0;
};
