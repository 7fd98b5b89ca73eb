#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

class QPushButton;

namespace Ui {
class WidgetTitle;
}

// Title bar of the small frameless floating windows: icon, title, maximise and close buttons.
// Dragging it with the left button moves its direct parent, maximised or not.
class WidgetTitle : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetTitle(QWidget* parent = nullptr);
    ~WidgetTitle() override;

    void SetTitle(const QString& title);
    QString GetTitle() const;
    // Owners restyle it when they maximise or restore their window.
    QPushButton* GetMaxButton() const;
    void HideMaxButton();

    // The maximise button's two looks: maximise (the start) and restore.
    static QString MaximiseStyle();
    static QString RestoreStyle();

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
    std::unique_ptr<Ui::WidgetTitle> m_ui;
    bool m_pressed = false;
    QPoint m_anchor;
};
