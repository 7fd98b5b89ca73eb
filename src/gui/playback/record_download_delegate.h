#pragma once

#include "gui/playback/download_info.h"

#include <QList>
#include <QFontMetrics>
#include <QStyledItemDelegate>

// Paints the download rows: camera and file, start and end time, progress bar or outcome, percentage
// and the action icon (stop while running, open the folder once done). Reads the rows in place.
class RecordDownloadDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kLineHeight = 25;
    static constexpr int kBarHeight = 15;
    static constexpr int kIconSize = 24;

    explicit RecordDownloadDelegate(const QList<DownloadInfo>* rows, QObject* parent = nullptr);
    ~RecordDownloadDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // What column 3 says for a row that is no longer running.
    static QString OutcomeText(const DownloadInfo& row);
    // The width the time column needs for its two lines in this font.
    static int TimesWidth(const QFontMetrics& metrics);

private:
    const QList<DownloadInfo>* m_pRows;
};
