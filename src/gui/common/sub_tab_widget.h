#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class CSubTabButton;
class QHBoxLayout;
class QLabel;
class QStackedLayout;

// The small tab widget inside pages and dialogs: a strip of text tabs at the left above a stack of
// sub-pages, one shown. Its tabs cannot be closed, moved or dragged. Owns its buttons and sub-pages.
class CSubTabWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrNullPage = 1;    // no sub-page given; nothing added
    static constexpr int kErrBadIndex = 2;    // not a tab of the strip; nothing changed
    static constexpr int kErrNotInStack = 3;  // the sub-page is not one of this widget's
    static constexpr int kErrDuplicate = 4;   // the sub-page already has a tab here

    explicit CSubTabWidget(QWidget* parent = nullptr);
    ~CSubTabWidget() override;

    // Adds a tab with its sub-page (which the widget then owns) at the end and makes it current.
    int AddTab(const QString& title, QWidget* page);
    int SetCurrentTab(int index);
    // Null when index is not a tab of the strip.
    QWidget* GetPage(int index) const;
    int SetCurrentPage(QWidget* page);
    int GetCurrentIndex() const { return m_nCurrentIndex; }
    int GetTabCount() const { return m_oButtons.size(); }
    CSubTabButton* GetButton(int index) const;
    // Removes and deletes every tab and sub-page.
    int Clear();

Q_SIGNALS:
    // The operator clicked tab index; emitted before the switch, never for SetCurrentTab.
    void sendTabIndex(int index);

public Q_SLOTS:
    void on_tabbar_clicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool ValidIndex(int index) const { return index >= 0 && index < m_oButtons.size(); }

    QList<CSubTabButton*> m_oButtons;
    QLabel* m_pStrip = nullptr;
    QHBoxLayout* m_pStripLayout = nullptr;
    QWidget* m_pContainer = nullptr;
    QStackedLayout* m_pStack = nullptr;
    int m_nCurrentIndex = 0;
};
