#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QMovie;

// The waiting overlay: darkens its owner with a loading animation in the middle, keeps clicks away
// from the owner's controls and swallows close requests to the owner while it is shown.
class WaitWidget : public QWidget
{
    Q_OBJECT

public:
    // Built as a hidden window of its own; SetOwner makes it the owner's child.
    WaitWidget();
    ~WaitWidget() override;

    void SetOwner(QWidget* owner);
    QWidget* GetOwner() const { return m_pOwner; }
    void SetRunning(bool run);
    bool IsRunning() const;

    QLabel* GetLabel() const { return m_pLabel; }
    QMovie* GetMovie() const { return m_pMovie.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<QMovie> m_pMovie;
    QLabel* m_pLabel = nullptr;
    QWidget* m_pOwner = nullptr;
};
