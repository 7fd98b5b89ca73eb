/*
 * A dialog that edits a copy of a TV wall record. The constructor fills m_wall from the given
 * wall, or with defaults for a new one, and loads the fields from it. On OK it asks the service
 * whether any screen of the stored wall is spliced, and refuses while one is. It then checks the
 * fields, writes the name and clamped counts into m_wall, and adds or modifies the wall through
 * the service. The dialog accepts only on a zero result.
 */
#include "gui/tvwall/wall_info.h"

#include "api/api_service.h"
#include "gui/tvwall/wall_pop.h"
#include "ui_wall_info.h"

#include <limits>

WallInfo::WallInfo(CTvwallBean* wall, QWidget* parent) : DialogEx(parent), m_ui(new Ui::WallInfo)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->oName->SetType(VyEdit::TypeText, kNameMax, 1);
    m_ui->oRow->SetNumberRange(kMaxCount, kMinCount);
    m_ui->oCol->SetNumberRange(kMaxCount, kMinCount);
    m_ui->btnOk->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    if (wall != nullptr) {
        m_bAddMode = false;
        m_ui->btnOk->setText(tr("OK"));
        // The dialog works on its own copy, so the caller's wall stays as it was until the caller
        // reads m_wall back.
        m_wall = *wall;
    } else {
        m_bAddMode = true;
        m_ui->btnOk->setText(tr("Add"));
        // Id -1 marks a wall not yet stored. A new wall starts with a 2 x 2 grid at 100,100 with
        // size 300 x 200.
        m_wall.m_nWallId = -1;
        m_wall.m_strName.clear();
        m_wall.m_nRows = 2;
        m_wall.m_nColumns = 2;
        m_wall.m_nXPos = 100;
        m_wall.m_nYPos = 100;
        m_wall.m_nWidth = 300;
        m_wall.m_nHeight = 200;
    }
    m_ui->oName->setText(QString::fromStdString(m_wall.m_strName));
    m_ui->oCol->setText(QString::number(m_wall.m_nColumns));
    m_ui->oRow->setText(QString::number(m_wall.m_nRows));
}

WallInfo::~WallInfo()
{
    delete m_ui;
}

int WallInfo::ClampCount(const QString& text)
{
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok, 10);
    // Any non-empty text that fails to parse maps to kMaxCount, not only an overlong number; blank
    // text maps to kMinCount.
    if (!ok) {
        // Digits beyond a 64-bit number are still "too many".
        return text.trimmed().isEmpty() ? kMinCount : kMaxCount;
    }
    // Examples: "7" stays 7, "25" gives 10, "-3" gives 1, and "08" gives 8 because the base is
    // fixed at 10.
    return static_cast<int>(qBound<long long>(kMinCount, value, kMaxCount));
}

void WallInfo::ForEachScreen(const CTvwallBean& wall, const std::function<bool(int screenId)>& visit)
{
    // A stored wall is at most kMaxCount screens either way, as its window builds it; screen ids still
    // count the stored columns.
    const int rows = qBound(0, wall.m_nRows, kMaxCount);
    const int columns = qBound(0, wall.m_nColumns, kMaxCount);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The id uses the stored column count, not the clamped one. A wall stored with 12
            // columns gives row 1, column 0 the id 12, even though only columns 0 to 9 are
            // visited.
            const qint64 screenId = static_cast<qint64>(r) * wall.m_nColumns + c;
            // The product is computed in qint64 so it cannot overflow; an id beyond int range is
            // skipped rather than truncated.
            if (screenId > std::numeric_limits<int>::max()) {
                continue;
            }
            // A false from visit ends both loops at once.
            if (!visit(static_cast<int>(screenId))) {
                return;
            }
        }
    }
}

void WallInfo::on_btnOk_clicked()
{
    CServiceManager* service = CServiceManager::GetInstance();
    bool spliced = false;
    // The scan stops at the first screen the service reports as spanning more than one monitor
    // across or down. A non-zero service result counts as not spliced.
    ForEachScreen(m_wall, [&](int screenId) {
        int across = 1;
        int down = 1;
        spliced =
            service->TvwallGetSpliceScreen(m_wall.m_nWallId, screenId, across, down) == 0 && (across > 1 || down > 1);
        return !spliced;
    });
    // The check runs on the stored wall, before any field is read, so edited counts cannot get a
    // spliced wall past it.
    if (spliced) {
        WallPop::Post(0, tr("Please cancel the splicing of the video wall."));
        return;
    }
    if (m_ui->oName->text().isEmpty()) {
        WallPop::Post(0, tr("The video wall name cannot be empty."));
        return;
    }
    if (m_ui->oRow->text().isEmpty() || m_ui->oCol->text().isEmpty()) {
        WallPop::Post(0, tr("The row or column cannot be empty."));
        return;
    }
    m_wall.m_strName = m_ui->oName->text().toStdString();
    // The fields clamp when editing finishes; a value typed without leaving the field is clamped here.
    m_wall.m_nRows = ClampCount(m_ui->oRow->text());
    m_wall.m_nColumns = ClampCount(m_ui->oCol->text());
    // m_bAddMode was fixed in the constructor by whether a wall was passed. A non-zero result is
    // shown and the dialog stays open.
    const int result = m_bAddMode ? service->TvwallAddElement(m_wall) : service->TvwallModifyElement(m_wall);
    if (result != 0) {
        WallPop::Error(result);
        return;
    }
    accept();
}

void WallInfo::on_btnCancel_clicked()
{
    reject();
}
