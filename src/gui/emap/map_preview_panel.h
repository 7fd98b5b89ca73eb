#pragma once

#include <QIcon>
#include <QWidget>

class MapPrevWdt;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The navigator panel in the map view's bottom-right corner: a narrow fold button and the
// thumbnail. Folding and unfolding resize it and tell the view.
class MapPreviewPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kExpandedWidth = 292;
    static constexpr int kFoldedWidth = 12;
    static constexpr int kPanelHeight = 210;

    explicit MapPreviewPanel(QWidget* parent = nullptr);
    ~MapPreviewPanel() override;

    void SetExpanded(bool expanded);
    bool IsExpanded() const { return m_isExpanded; }
    MapPrevWdt* GetPrevWdt() const { return m_pPrevWdt; }
    QPushButton* GetFoldButton() const { return m_pButton; }

Q_SIGNALS:
    void resize_signal(int width, int height, bool expanded);

protected:
    void hideEvent(QHideEvent* event) override;

private Q_SLOTS:
    void on_pushButton_clicked();

private:
    MapPrevWdt* m_pPrevWdt = nullptr;
    QVBoxLayout* m_pVerticalLayout = nullptr;
    QFrame* m_pFrame = nullptr;
    QHBoxLayout* m_pHorizontalLayout = nullptr;
    QPushButton* m_pButton = nullptr;
    QIcon m_foldedIcon;
    QIcon m_unfoldedIcon;
    bool m_isExpanded = false;
};
