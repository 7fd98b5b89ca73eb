#pragma once

#include "gui/common/dialog_ex_logic.h"

#include <QDialog>
#include <QPixmap>
#include <QVector>

#include <functional>

class DialogTitle;

// Frameless tool dialog with its own drop shadow and title bar; dragged by the title, resized by its
// edges and corners, maximised to the available area of its screen.
class DialogEx : public QDialog
{
    Q_OBJECT

public:
    explicit DialogEx(QWidget* parent = nullptr);
    ~DialogEx() override;

    // Only ever switches resizing off; the maximise button is hidden either way.
    void SetResizable(bool resizable);
    bool IsResizable() const { return m_logic.IsResizable(); }
    bool IsMaximized() const { return m_logic.IsMaximized(); }
    DialogTitle* GetTitle() const { return m_title; }

    // Whether the desktop shows what lies behind a window's transparent pixels. Without that (X11
    // without a compositor) the shadow margin would be drawn black, so the dialog goes without it.
    // Asked once per dialog when it is built.
    static bool TranslucencyAvailable();
    // Replaces the platform's answer (an empty function brings it back).
    static void SetTranslucencyProbe(std::function<bool()> probe);
    bool HasShadow() const { return m_margin > 0; }
    DialogExLogic::Zone GetResizeZone() const { return m_zone; }

public Q_SLOTS:
    void OnMaxWindow();
    void OnCloseWindow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    DialogTitle* m_title = nullptr;

private:
    bool IsFixedSize() const { return minimumSize() == maximumSize(); }

    DialogExLogic m_logic;
    QVector<QPixmap> m_shadows;
    DialogExLogic::Zone m_zone = DialogExLogic::ZoneNone;
    bool m_pressed = false;
    int m_margin = DialogExLogic::kShadow;  // the shadow band around the panel, 0 without translucency
};
