#pragma once

#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>

// A picture tile of the home page. A tile has a hot copy: an enlarged tile
// of its own kind, shown over it while the pointer is on an enabled tile, and the only one that takes
// clicks. A copy is recognised by having no copy of its own.
class HomeBtn : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrNoHotBtn = 1;  // a copy, or a tile without one: nothing to place
    // How much larger the copy is on every side.
    static constexpr int kHotMargin = 10;

    HomeBtn(const QString& normalPic, const QString& disabledPic, QWidget* parent);
    ~HomeBtn() override;

    // Enabled with the normal picture and no tool tip, or disabled in grey with "No Rights".
    int SetRight(bool allowed);
    // Places the copy centred over this tile, kHotMargin larger on every side.
    int UpdateHotBtnPos();
    HomeBtn* GetHotBtn() const { return m_pHotBtn; }

    // Where the copy of a tile at this geometry goes (both in the copy's parent's coordinates).
    static QRect HotBtnGeometry(const QRect& tile);

    // The module texts of a page id, as ModuleTable (gui/common) gives them.
    static QString GetModuleName(int pageId);
    static QString GetModuleDesc(int pageId);
    static QString GetTabName(int pageId);

Q_SIGNALS:
    void hot_btn_show(HomeBtn* btn);

protected:
    // Called by a kind once its form is built and unless it is a copy itself.
    void SetHotBtn(HomeBtn* hot);

    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The copy lives as a child of the page and may go first when the page is torn down.
    QPointer<HomeBtn> m_pHotBtn;
    QString m_strEnabledSheet;
    QString m_strDisabledSheet;
};
