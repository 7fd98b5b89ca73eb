#pragma once

#include <QPoint>
#include <QPushButton>
#include <QString>

class QLabel;

// One tab of a module tab bar: the module's icon and, except on the home tab, its caption and a close
// button that shows while hovered. Pressing it makes its page current; with the left button held it
// follows the pointer sideways and reports leaving the bar vertically, which starts a page drag.
class CCustomTabButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kIconCount = 28;  // inactive icons of ids 0 to 12, a blank, the active ones, a blank
    static constexpr int kActiveOffset = 14;
    // The pointer may stray this far above or below the tab before the drag leaves the bar.
    static constexpr int kDragMargin = 10;

    // The program-wide icon table: resource names under ":/png/"; empty outside 0 to 27.
    static QString TabIcon(int entry);
    static QString InactiveIcon(int id) { return TabIcon(id); }
    static QString ActiveIcon(int id) { return TabIcon(id + kActiveOffset); }

    CCustomTabButton(const QString& caption, const QString& inactiveIcon, const QString& activeIcon,
                     QWidget* parent = nullptr);
    ~CCustomTabButton() override;

    void SetTabId(int id) { m_nTabId = id; }
    int GetTabId() const { return m_nTabId; }
    QString GetCaption() const { return m_strCaption; }

    // Selection state and the caption's colour.
    void SetSelected(bool selected);
    void SetActiveIcon();
    void SetInactiveIcon();
    // The push button's own text and tool tip; the caption label is not touched.
    void SetText(const QString& text);

Q_SIGNALS:
    void clicked(int id);
    void closeClicked(int id);
    void drag_start(int id);
    // The release point's x in the tab bar's coordinates.
    void drag_completed(int x);

private Q_SLOTS:
    void on_btnClose_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ShowIcon(const QString& icon);
    void PlaceCloseButton();

    QString m_strActiveIcon;
    QString m_strInactiveIcon;
    QLabel* m_pIcon = nullptr;
    QPushButton* m_pClose = nullptr;  // null on the home tab
    QPoint m_oPressPos;
    int m_nTabId = 0;
    QString m_strCaption;
};
