#pragma once

#include "common/common_types.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

// A tile of a parent map along the bottom of the map view, or the enlarged preview shown while the
// mouse rests on a tile: a stretched copy of a map picture that turns enter, leave and press into
// signals.
class MapParentPreviewWdt : public QWidget
{
    Q_OBJECT

public:
    explicit MapParentPreviewWdt(QWidget* parent = nullptr);
    ~MapParentPreviewWdt() override;

    // Fixes the widget's size, decodes the picture straight to the image size (aspect ratio ignored)
    // and writes it as "map/BIG.jpg" (big) or "map/SMALL.jpg" in the program folder.
    void SetMapImage(const QString& path, int width, int height, int imageWidth, int imageHeight, bool big,
                     VY_INT emapId);

    const QPixmap& GetImage() const { return m_image; }
    QString GetImagePath() const { return m_strImagePath; }
    int GetEmapId() const { return m_lEmapId; }

    // The file a tile (big false) or the big preview writes.
    static QString PreviewFile(bool big);

public Q_SLOTS:
    void setBigMapImage(QString bigMapPath);
    void hideBigMapSlot();

Q_SIGNALS:
    void showBigMap(QString mapPath);
    void hideBigMap();
    void backToParentMap(VY_INT emapId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_image;
    QString m_strImagePath;
    int m_lEmapId = 0;
};
