#pragma once

#include <QPoint>
#include <QWidget>

#include <memory>

class QPushButton;

namespace Ui {
class DialogTitle;
}

// Title bar of the frameless dialogs: icon, title, maximise and close buttons; dragging it moves the
// dialog unless the dialog is maximised.
class DialogTitle : public QWidget
{
    Q_OBJECT

public:
    explicit DialogTitle(QWidget* parent = nullptr);
    ~DialogTitle() override;

    void SetTitle(const QString& text);
    QString GetTitle() const;
    QPushButton* GetMaxButton() const;
    void SetMaxButtonVisible(bool visible);
    // Set by the dialog: a maximised dialog is not dragged.
    void SetMaximized(bool maximized) { m_maximized = maximized; }
    bool IsMaximized() const { return m_maximized; }

Q_SIGNALS:
    void maxWdtSig();
    void closeWdtSig();

private Q_SLOTS:
    void on_videoMaxBtn_clicked();
    void on_closeBtn_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_maximized = false;
    std::unique_ptr<Ui::DialogTitle> m_ui;
    bool m_pressed = false;
    QPoint m_pressPos;
};
