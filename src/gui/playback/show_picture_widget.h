#pragma once

#include "records/api_data_record.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <memory>

namespace Ui {
class CShowPictureWidget;
}

// The snapshot viewer of the playback page: one snapshot at a time, stretched to the widget, with
// previous and next buttons (wrapping around), zoom by the wheel around the pointer (1.0 to 5.0 in
// steps of 0.5) and panning by dragging. Picture i is row i of the picture table.
class CShowPictureWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMinZoom = 1.0;
    static constexpr double kMaxZoom = 5.0;
    static constexpr double kZoomStep = 0.5;

    explicit CShowPictureWidget(QWidget* parent = nullptr);
    ~CShowPictureWidget() override;

    // Replaces the list and shows its first picture; an empty list clears the picture.
    void SetPictureList(const QList<CSnapBean>& pictures);
    // Shows the picture at that index at zoom 1.0; an index outside the list changes nothing.
    void ShowPicture(int index);

    int GetCurrentIndex() const { return m_nCurIndex; }
    double GetZoom() const { return m_dZoom; }
    QPoint GetOffset() const { return QPoint(m_nOffsetX, m_nOffsetY); }
    // The size the picture is drawn at: the widget's size times the zoom; empty without a picture.
    QSize GetDisplaySize() const { return m_oDisplaySize; }
    bool HasPicture() const { return !m_oLoaded.isNull(); }

Q_SIGNALS:
    void pic_index_changed(int index);

public Q_SLOTS:
    void on_btnPrev_clicked();
    void on_btnNext_clicked();
    // Follows the picture table; emits nothing, so the table and the viewer do not echo each other.
    void On_RowselChanged(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ResetView();
    void UpdateDisplaySize();
    void ClampOffset();

    int m_nCurIndex = -1;
    QSize m_oDisplaySize;
    QPixmap m_oLoaded;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    QPoint m_oLastPos;
    double m_dZoom = kMinZoom;
    QList<CSnapBean> m_oPictures;
    std::unique_ptr<Ui::CShowPictureWidget> m_ui;
};
