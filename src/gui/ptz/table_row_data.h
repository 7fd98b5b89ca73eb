#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <list>

class CResourceBean;
class QCheckBox;
class QComboBox;
class VyEdit;

// One step row of the patrol route editor: its seven cell widgets (selection, action, speed, keep
// rotating, duration, preset, pause), kept consistent when the action or keep-rotating changes.
// The widgets are made without a parent; once placed in the editor's table, the table owns them.
class TableRowData : public QObject
{
    Q_OBJECT

public:
    enum Column { ColCheck = 0, ColAction, ColSpeed, ColKeepRotating, ColDuration, ColPreset, ColPause, ColumnCount };
    static constexpr int kGotoPreset = 10;  // action index of "Goto Preset"
    static constexpr int kActionCount = 11;
    static constexpr int kSpeedCount = 9;
    static constexpr const char* kDefaultTime = "10000";

    // What a row shows, in the order the editor copies it between rows.
    struct State {
        bool checked = false;
        int action = 0;
        int speed = 5;
        bool keepRotating = false;
        QString duration;
        int preset = -1;
        QString pause;
    };

    TableRowData();
    // Deletes the widgets that no table took.
    ~TableRowData() override;

    // Appends "id[name]" items carrying the id; leaves no preset selected.
    int FillPresets(const std::list<CResourceBean>& presets);

    State GetState() const;
    // Applies the fields in State order, so the row's slots react as to the operator's changes.
    int SetState(const State& state);

    QCheckBox* CheckBox() const;
    QComboBox* ActionCombo() const;
    QComboBox* SpeedCombo() const;
    QCheckBox* KeepRotatingBox() const;
    VyEdit* DurationEdit() const;
    QComboBox* PresetCombo() const;
    VyEdit* PauseEdit() const;
    // The cell widget of a column, null outside 0 to 6.
    QWidget* Widget(int column) const;

public Q_SLOTS:
    void speedChecked(int state);
    void combineChanged(int index);

private:
    QPointer<QCheckBox> m_pCheck;
    QPointer<QComboBox> m_pAction;
    QPointer<QComboBox> m_pSpeed;
    QPointer<QCheckBox> m_pKeepRotating;
    QPointer<VyEdit> m_pDuration;
    QPointer<QComboBox> m_pPreset;
    QPointer<VyEdit> m_pPause;
};
