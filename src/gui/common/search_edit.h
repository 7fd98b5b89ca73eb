#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class SearchEditBox;

namespace Ui {
class SearchEdit;
}

// Search field with a reset button above the trees and lists; reports what the operator types, never
// the hint.
class SearchEdit : public QWidget
{
    Q_OBJECT

public:
    explicit SearchEdit(QWidget* parent = nullptr);
    ~SearchEdit() override;

    // Puts the hint back, reporting an empty search text; for pages that clear their filter.
    void Reset();
    SearchEditBox* GetEditBox() const;

Q_SIGNALS:
    // The search text; empty while the hint shows.
    void input_changed(const QString& text);

public Q_SLOTS:
    void onEditChanged(const QString& text);

private Q_SLOTS:
    void on_btnReset_clicked();

private:
    std::unique_ptr<Ui::SearchEdit> m_ui;
};
