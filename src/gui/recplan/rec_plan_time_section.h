#pragma once

#include <QStringList>
#include <QWidget>

class CTimeSectBean;
class QComboBox;
class QPushButton;
class VyTimeSection;

namespace Ui {
class RecPlanTimeSection;
}

// The editor row of one day: four time sections with a resource choice under each, a Copy To
// choice and, for an extra day, a delete button. A finished edit is checked (each section starts
// before it ends, no two overlap) and only a day that passes is handed on.
class RecPlanTimeSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSections = 4;

    explicit RecPlanTimeSection(QWidget* parent = nullptr);
    ~RecPlanTimeSection() override;

    // Shows four sections and selects each one's resource (-1 selects none; a number no item
    // carries keeps the selection).
    void SetTimeSections(const CTimeSectBean* sections);
    // Writes the four begin and end texts back; the resources stay.
    void GetTimeSections(CTimeSectBean* sections) const;
    QString GetResourceText(int section) const;
    // Appends the texts to each of the four resource combos.
    void SetResourceList(const QStringList& list);
    void SetResourceVisible(bool visible);
    void SetDeleteVisible(bool visible);
    void SetCopyToList(const QStringList& list);
    void AddCopyToItem(const QString& text);
    void SetCopyToEnabled(bool enabled);

    VyTimeSection* Section(int section) const;
    QComboBox* ResourceCombo(int section) const;
    QComboBox* CopyToCombo() const;
    QPushButton* DeleteButton() const;

Q_SIGNALS:
    void del_row();
    void copy_to(int index);
    void sel_resource(int section);
    void edit_timesection();

public Q_SLOTS:
    void on_oDeleteBtn_clicked();
    void on_comboBox_activated(int index);
    void on_comboBox1_activated(int index);
    void on_comboBox2_activated(int index);
    void on_comboBox3_activated(int index);
    void on_comboBox4_activated(int index);
    void OnTimeEdited();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Ui::RecPlanTimeSection* m_ui;
};
