/*
 * Lays out the module tiles of the customised home page from the kTiles table and collects them in
 * a button group keyed by page id. Each table entry becomes a ModuleBtn carrying its module's name
 * and description, placed in one of two grids. The first entry of the second grid also lays that
 * grid's strips. ResetForUser gives every tile its right back, then narrows two tiles by the
 * rights HomeForm reports.
 */
#include "gui/app/custom_form.h"

#include "gui/app/home_btn.h"
#include "gui/app/home_form.h"
#include "gui/app/module_btn.h"

#include "ui_custom_form.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>

namespace {
// Where one module tile goes: which grid, which cell, and its icon style values for the enabled
// and disabled states.
struct TilePlace {
    int pageId;
    bool secondGrid;
    int row;
    int column;
    const char* normalIcon;
    const char* disabledIcon;
};

// In creation order; row 0 of each grid holds the strips.
const TilePlace kTiles[] = {
    {1, false, 1, 0, "url(:/custom/home_live.png)", "url(:/custom/home_live_disable.png)"},
    {2, false, 1, 1, "url(:/custom/home_playback.png)", "url(:/custom/home_playback_disable.png)"},
    {3, false, 1, 2, "url(:/custom/home_map.png)", "url(:/custom/home_map_disable.png)"},
    {4, true, 1, 0, "url(:/custom/home_device.png)", "url(:/custom/home_device_disable.png)"},
    {5, true, 1, 1, "url(:/custom/home_alarmcfg.png)", "url(:/custom/home_alarmcfg_disable.png)"},
    {6, true, 1, 2, "url(:/custom/home_user.png)", "url(:/custom/home_user_disable.png)"},
    {7, true, 2, 0, "url(:/custom/home_log.png)", "url(:/custom/home_log_disable.png)"},
    {8, true, 2, 1, "url(:/custom/home_alarmrcd.png)", "url(:/custom/home_alarmrcd_disable.png)"},
    {9, true, 2, 2, "url(:/custom/home_syscfg.png)", "url(:/custom/home_syscfg_disable.png)"},
};

constexpr int kColumns = 3;
// The highest page id with a tile; the group loop scans ids 0 to this.
constexpr int kLastModulePage = 9;

// Lays one strip per column in row 0, above that column's tiles; the style sheet dresses the
// strips by object name.
void AddBlueBars(QWidget* page, QGridLayout* grid)
{
    for (int column = 0; column < kColumns; ++column) {
        auto* bar = new QFrame(page);
        bar->setObjectName(QStringLiteral("BlueBar"));
        grid->addWidget(bar, 0, column);
    }
}
}  // namespace

CustomForm::CustomForm(QWidget* parent)
    : PageForm(parent), m_ui(std::make_unique<Ui::CustomForm>()), m_pOwnedGroup(std::make_unique<QButtonGroup>())
{
    m_ui->setupUi(this);
    AddBlueBars(this, m_ui->gridLayout);
    // The second grid's strips are added once, just before its first tile.
    bool secondBarsAdded = false;
    for (const TilePlace& place : kTiles) {
        if (place.secondGrid && !secondBarsAdded) {
            AddBlueBars(this, m_ui->gridLayout_2);
            secondBarsAdded = true;
        }
        auto* tile = new ModuleBtn(QString::fromLatin1(place.normalIcon), QString::fromLatin1(place.disabledIcon),
                                   HomeBtn::GetModuleName(place.pageId), HomeBtn::GetModuleDesc(place.pageId), this);
        // Indexed by page id, so GetTile and the rights code reach a tile directly; ids without a
        // table entry, 0 among them, stay null.
        m_pTiles[place.pageId] = tile;
        (place.secondGrid ? m_ui->gridLayout_2 : m_ui->gridLayout)->addWidget(tile, place.row, place.column);
    }

    // The public pointer refers to the owned group; the main frame uses it but does not own it.
    m_pBtnGroup = m_pOwnedGroup.get();
    // Button ids are page ids, so buttonClicked(int) names the page to open; the null slot at id 0
    // is skipped.
    for (int id = 0; id <= kLastModulePage; ++id) {
        if (m_pTiles[id] != nullptr) {
            m_pBtnGroup->addButton(m_pTiles[id], id);
        }
    }
}

// The group goes first, before the tiles it holds.
CustomForm::~CustomForm() = default;

ModuleBtn* CustomForm::GetTile(int pageId) const
{
    // Ids outside 0 to kMaxPageId return null instead of reading past the array.
    return pageId >= 0 && pageId <= kMaxPageId ? m_pTiles[pageId] : nullptr;
}

void CustomForm::ResetForUser()
{
    // Every tile first gets its right back, so the limits of a previous user do not carry over.
    for (ModuleBtn* tile : m_pTiles) {
        if (tile != nullptr) {
            tile->SetRight(true);
        }
    }
    bool sysConfig = false;
    bool device = false;
    HomeForm::QueryModuleRights(sysConfig, device);
    if (m_pTiles[HomeForm::kSysConfigPage] != nullptr) {
        m_pTiles[HomeForm::kSysConfigPage]->SetRight(sysConfig);
    }
    // The device tile is only ever turned off here, while the system configuration tile takes its
    // flag whichever way it goes.
    if (!device && m_pTiles[HomeForm::kDevicePage] != nullptr) {
        m_pTiles[HomeForm::kDevicePage]->SetRight(false);
    }
}
