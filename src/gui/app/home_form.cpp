/*
 * Builds the home page's tiles from a fixed table the first time they are needed, and keeps the
 * grid, the tile array, the button group and the rights in step. The constructor only sizes the 4
 * by 4 grid and makes the empty group. BuildOnFirstShow creates each tile, which makes its hot
 * copy, puts the tile in the grid and the copy in the group under its page id. Rights may come
 * before the tiles exist: ResetForUser records that they are set, and the build applies them
 * afterwards. OnHotBtnShow keeps at most one copy visible.
 */
#include "gui/app/home_form.h"

#include "api/api_service.h"
#include "gui/app/home_btn.h"
#include "gui/app/home_btn_dev.h"
#include "gui/app/home_btn_misc.h"
#include "gui/app/home_btn_plan.h"

#include "ui_home_form.h"

#include <QButtonGroup>
#include <QGridLayout>

namespace {
enum class TileKind { Plan, Dev, Misc };

struct TilePlace {
    int pageId;
    TileKind kind;
    int row;
    int column;
    int rowSpan;
    int columnSpan;
    const char* normalPic;
    const char* disabledPic;
};

// In creation order: tall tiles in the corner columns, wide ones in the middle, two small ones on row 1.
const TilePlace kTiles[] = {
    {1, TileKind::Plan, 0, 0, 2, 1, "url(:/png/home_live.png)", "url(:/png/home_live_disable.png)"},
    {4, TileKind::Dev, 0, 1, 1, 2, "url(:/png/home_device.png)", "url(:/png/home_device_disable.png)"},
    {3, TileKind::Plan, 0, 3, 2, 1, "url(:/png/home_map.png)", "url(:/png/home_map_disable.png)"},
    {5, TileKind::Misc, 1, 1, 1, 1, "url(:/png/home_alarmcfg.png)", "url(:/png/home_alarmcfg_disable.png)"},
    {8, TileKind::Misc, 1, 2, 1, 1, "url(:/png/home_alarmrcd.png)", "url(:/png/home_alarmrcd_disable.png)"},
    {2, TileKind::Plan, 2, 0, 2, 1, "url(:/png/home_playback.png)", "url(:/png/home_playback_disable.png)"},
    {6, TileKind::Dev, 2, 1, 1, 2, "url(:/png/home_user.png)", "url(:/png/home_user_disable.png)"},
    {9, TileKind::Plan, 2, 3, 2, 1, "url(:/png/home_syscfg.png)", "url(:/png/home_syscfg_disable.png)"},
    {7, TileKind::Dev, 3, 1, 1, 2, "url(:/png/home_log.png)", "url(:/png/home_log_disable.png)"},
};

// Four columns of at least 208 and four rows of at least 136, the size of a small tile; a tall
// tile spans two rows, a wide one two columns.
constexpr int kGridCells = 4;
constexpr int kMinColumnWidth = 208;
constexpr int kMinRowHeight = 136;
// Ids 10 to 12 are the auxiliary live pages, which have no tile.
constexpr int kLastModulePage = 9;
constexpr int kSysConfigRight = 1100;
// The cast of -1 sets every bit; this value asks the permission for any resource.
constexpr unsigned long long kAnyResource = static_cast<unsigned long long>(-1);
constexpr int kOperatorLevel = 2;
}  // namespace

HomeForm::HomeForm(QWidget* parent) : PageForm(parent), m_ui(std::make_unique<Ui::HomeForm>())
{
    m_ui->setupUi(this);
    for (int i = 0; i < kGridCells; ++i) {
        m_ui->gridLayout->setColumnMinimumWidth(i, kMinColumnWidth);
        m_ui->gridLayout->setRowMinimumHeight(i, kMinRowHeight);
    }
    // The group exists from the start (the frame connects it); its buttons come with the tiles.
    m_pBtnGroup = new QButtonGroup(this);
}

void HomeForm::BuildOnFirstShow()
{
    // Each tile styles itself with its pictures: made when the page is first shown or asked for a tile.
    for (const TilePlace& place : kTiles) {
        const QString normal = QString::fromLatin1(place.normalPic);
        const QString disabled = QString::fromLatin1(place.disabledPic);
        const QString name = HomeBtn::GetModuleName(place.pageId);
        const QString desc = HomeBtn::GetModuleDesc(place.pageId);
        HomeBtn* tile = nullptr;
        switch (place.kind) {
            case TileKind::Plan:
                tile = new HomeBtnPlan(normal, disabled, name, desc, this, false);
                break;
            case TileKind::Dev:
                tile = new HomeBtnDev(normal, disabled, name, desc, this, false);
                break;
            case TileKind::Misc:
                tile = new HomeBtnMisc(normal, disabled, name, this, false);
                break;
        }
        // Indexed by page id, so the first entry stores the live tile at index 1; ids with no
        // table entry stay null.
        m_pTiles[place.pageId] = tile;
        // The spans come from the table, e.g. {1, Plan, 0, 0, 2, 1} fills column 0 of rows 0 and
        // 1.
        m_ui->gridLayout->addWidget(tile, place.row, place.column, place.rowSpan, place.columnSpan);
    }
    for (int id = 0; id <= kLastModulePage; ++id) {
        if (m_pTiles[id] != nullptr) {
            // The copy, not the tile, joins the group, with the page id as its id, so a click on
            // the copy over the live tile gives buttonClicked(1).
            m_pBtnGroup->addButton(m_pTiles[id]->GetHotBtn(), id);
        }
    }
    // Rights set before the build are applied to the new tiles here.
    if (m_bRightsSet) {
        ApplyRights();
    }
}

HomeForm::~HomeForm()
{
    // Before the copies it holds go with the page.
    delete m_pBtnGroup;
}

HomeBtn* HomeForm::GetTile(int pageId)
{
    // Checked before EnsureBuilt, so an id out of range builds nothing.
    if (pageId < 0 || pageId > kMaxPageId) {
        return nullptr;
    }
    EnsureBuilt();
    return m_pTiles[pageId];
}

int HomeForm::QueryModuleRights(bool& sysConfigAllowed, bool& deviceAllowed)
{
    const CServiceManager* service = CServiceManager::GetInstance();
    // Only a reply of exactly 1 grants the right; any other value greys the tile.
    sysConfigAllowed = service->SessionQueryUserPermission(kSysConfigRight, kAnyResource) == 1;
    int level = 0;
    // level starts at 0; only level 2 denies Device Management.
    service->SessionGetCurrentUsertype(&level);
    deviceAllowed = level != kOperatorLevel;
    return kOk;
}

void HomeForm::ResetForUser()
{
    // Tiles not made yet take the rights when they are made.
    m_bRightsSet = true;
    if (IsBuilt()) {
        ApplyRights();
    }
}

void HomeForm::ApplyRights()
{
    // Everything is enabled first, so a tile greyed for an earlier user comes back.
    for (HomeBtn* tile : m_pTiles) {
        if (tile != nullptr) {
            tile->SetRight(true);
        }
    }
    bool sysConfig = false;
    bool device = false;
    QueryModuleRights(sysConfig, device);
    if (m_pTiles[kSysConfigPage] != nullptr) {
        m_pTiles[kSysConfigPage]->SetRight(sysConfig);
    }
    // An allowed device tile is already enabled above; a denial also hides a copy that is showing.
    if (!device && m_pTiles[kDevicePage] != nullptr) {
        m_pTiles[kDevicePage]->SetRight(false);
    }
}

void HomeForm::OnHotBtnShow(HomeBtn* btn)
{
    for (int id = 0; id <= kLastModulePage; ++id) {
        HomeBtn* tile = m_pTiles[id];
        // btn is the tile whose copy has just shown, so that copy stays.
        if (tile != nullptr && tile != btn && tile->GetHotBtn() != nullptr) {
            tile->GetHotBtn()->hide();
        }
    }
}
