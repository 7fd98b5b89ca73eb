/*
 * The dialog for a map's name and picture file. The picture chooser is a single function-local
 * static shared by every dialog; on_pathBtn_clicked uses it when set, otherwise QFileDialog. OK
 * checks both fields with MapChosenCheck and emits selectedMap without closing the dialog. Cancel
 * rejects it.
 */
#include "gui/emap/map_chosen.h"

#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/emap/map_chosen_check.h"
#include "ui_map_chosen.h"

#include <QFileDialog>

namespace {

MapChosen::FileChooser& FileChooserSlot()
{
    // One chooser per process, created on first use and empty until SetFileChooser fills it.
    static MapChosen::FileChooser chooser;
    return chooser;
}

}  // namespace

void MapChosen::SetFileChooser(FileChooser chooser)
{
    // An empty function put here makes on_pathBtn_clicked fall back to QFileDialog, because it
    // tests the chooser before each use.
    FileChooserSlot() = std::move(chooser);
}

MapChosen::MapChosen(QWidget* parent) : DialogEx(parent), m_ui(new Ui::MapChosen)
{
    m_ui->setupUi(this);
    // The name edit gets bounds 1 to 32; setMaxLength also stops typing beyond 32 characters.
    m_ui->mapNameEdit->SetType(VyEdit::TypeText, kNameMax, kNameMin);
    m_ui->mapNameEdit->setMaxLength(kNameMax);
    m_ui->mapPathEdit->setReadOnly(true);
    // The style sheet's names; the slots are bound by the form's own names already.
    m_ui->mapPathEdit->setObjectName(QStringLiteral("editPublic"));
    m_ui->pathBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->okBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->cancleBtn->setObjectName(QStringLiteral("btnPublic"));
    // The styled button is wider than the form's: keep its whole caption in the fixed dialog.
    m_ui->pathBtn->ensurePolished();
    m_ui->pathBtn->setMinimumWidth(m_ui->pathBtn->sizeHint().width());
    setWindowTitle(tr("E-map Info"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The dialog is fixed at the size it has after setup, including the widened path button.
    setFixedSize(size());
}

MapChosen::~MapChosen()
{
    delete m_ui;
}

void MapChosen::SetAddMode()
{
    m_ui->mapNameEdit->clear();
    m_ui->mapPathEdit->clear();
    m_ui->okBtn->setText(tr("Add"));
}

void MapChosen::SetModifyMode(const QString& name, const QString& path)
{
    m_ui->mapNameEdit->setText(name);
    m_ui->mapPathEdit->setText(path);
    m_ui->okBtn->setText(tr("OK"));
}

QString MapChosen::GetName() const
{
    return m_ui->mapNameEdit->text();
}

QString MapChosen::GetPath() const
{
    return m_ui->mapPathEdit->text();
}

void MapChosen::on_pathBtn_clicked()
{
    const QString caption = tr("Choose Map");
    const QString filter = QStringLiteral("map file(*.jpg *.png *.bmp)");
    const FileChooser& chooser = FileChooserSlot();
    // A cancelled choice sets m_mapPath to empty but leaves the edit as it was; on_okBtn_clicked
    // reads the path from the edit.
    m_mapPath = chooser ? chooser(this, caption, QString(), filter)
                        : QFileDialog::getOpenFileName(this, caption, QString(), filter);
    if (!m_mapPath.isEmpty()) {
        m_ui->mapPathEdit->setText(m_mapPath);
    }
}

void MapChosen::on_okBtn_clicked()
{
    m_mapName = m_ui->mapNameEdit->text();
    m_mapPath = m_ui->mapPathEdit->text();
    const MapChosenCheck::Result result = MapChosenCheck::Check(m_mapName, m_mapPath);
    if (result != MapChosenCheck::kOk) {
        PopInfo::GetInstance()->AddMsg(PopMsg(0, MapChosenCheck::Message(result), std::string(), -1));
        return;
    }
    // The dialog stays open; the receiver of selectedMap decides when to close it.
    Q_EMIT selectedMap(m_mapName, m_mapPath);
}

void MapChosen::on_cancleBtn_clicked()
{
    reject();
}
