#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// Paints every cell of the device status table: the row's background and bottom line, the fold
// mark and indented name in column 0, and an icon before the online, recording and disk texts.
class DevStatusViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kFoldSize = 20;
    static constexpr int kIconSize = 16;
    static constexpr int kDeviceIndent = 25;
    static constexpr int kChannelIndent = 45;
    static constexpr int kIconTextIndent = 20;
    static constexpr int kFirstRowHeight = 24;

    explicit DevStatusViewDelegate(QObject* parent = nullptr);
    ~DevStatusViewDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text and icon a status cell (columns 3 to 5) shows for the model's display value; an
    // empty text draws nothing, a null icon path draws no icon.
    static void StatusCell(int column, const QVariant& display, QString& text, QString& iconPath);

private:
    const QPixmap& Picture(const QString& path) const;

    mutable QPixmap m_oFold;
    mutable QPixmap m_oUnfold;
    mutable QPixmap m_oOnline;
    mutable QPixmap m_oOffline;
    mutable QPixmap m_oRecording;
    mutable QPixmap m_oNotRecording;
};
