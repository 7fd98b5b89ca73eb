#pragma once

#include "gui/common/dialog_ex.h"

#include <QString>

#include <functional>

namespace Ui {
class MapChosen;
}

// "E-map Info": the name of a map and its picture file, for adding or changing a map or a hot zone.
// It only checks that both are given and hands them on through selectedMap; the map view stores,
// copies the picture and closes the dialog.
class MapChosen : public DialogEx
{
    Q_OBJECT

public:
    static constexpr int kNameMax = 32;
    static constexpr int kNameMin = 1;

    // The picture chooser: (parent, caption, start folder, filter) to the chosen file, empty when
    // cancelled. QFileDialog::getOpenFileName unless a test puts a function in its place; an empty
    // function brings it back.
    using FileChooser = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
    static void SetFileChooser(FileChooser chooser);

    explicit MapChosen(QWidget* parent = nullptr);
    ~MapChosen() override;

    // Both fields empty, the button reads "Add".
    void SetAddMode();
    // The stored name and picture path, the button reads "OK".
    void SetModifyMode(const QString& name, const QString& path);

    QString GetName() const;
    QString GetPath() const;
    Ui::MapChosen* GetUi() const { return m_ui; }

Q_SIGNALS:
    void selectedMap(QString mapName, QString mapPath);

private Q_SLOTS:
    void on_pathBtn_clicked();
    void on_okBtn_clicked();
    void on_cancleBtn_clicked();

private:
    Ui::MapChosen* m_ui;
    QString m_mapName;
    QString m_mapPath;
};
