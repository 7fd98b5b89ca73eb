#pragma once

#include <QHeaderView>

// The recording list's header: grey sections, 28 px high, with the titles of the first three columns.
class FileTreeViewHeader : public QHeaderView
{
    Q_OBJECT

public:
    static constexpr int kHeight = 28;
    static constexpr int kMinimumSection = 20;

    explicit FileTreeViewHeader(QWidget* parent = nullptr);
    ~FileTreeViewHeader() override;

    // "Start Time", "Duration", "Recording Type"; empty for the others.
    static QString SectionTitle(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
