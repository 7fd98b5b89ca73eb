/*
 * The e-map page: a map tree, the map view and a tool bar whose layout follows three flags. These
 * are review versus edit mode, whether a main map exists, and whether the edit buttons fit in the
 * bar. Tool buttons and menu actions forward to MapWidget, and the view's signals change the
 * flags, after which refreshToolBar recomputes what is shown. Edit mode needs the session's e-map
 * edit permission; without it editClicked keeps the current mode and shows a message. When the
 * buttons do not fit, the tool box button opens a menu holding the same six edit actions.
 */
#include "gui/emap/map_form.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/emap/map_tree_wdt.h"
#include "gui/emap/map_widget.h"
#include "gui/pane/widget_form.h"
#include "ui_map_form.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int kRightEmapEdit = 300;
constexpr int kNoPermission = 2026;

// Only a query result of 1 grants the right; any other value, including an error code, refuses it.
bool HasEditRight()
{
    return CServiceManager::GetInstance()->SessionQueryUserPermission(kRightEmapEdit,
                                                                      static_cast<unsigned long long>(-1)) == 1;
}

}  // namespace

MapForm::MapForm(QWidget* parent) : PageForm(parent), ui(new Ui::MapForm)
{
    ui->setupUi(this);
    // The widgets are gathered before the style renaming below, so FormWidget still finds them by
    // their form names.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (!widget->objectName().isEmpty()) {
            m_formWidgets.insert(widget->objectName(), widget);
        }
    }

    ui->reviewMapBtn->setCheckable(true);
    ui->editMapBtn->setCheckable(true);
    // The tree pane keeps its width and the map side takes any extra space.
    ui->splitter->setStretchFactor(0, 0);
    ui->splitter->setStretchFactor(1, 1);

    struct Tool {
        QToolButton* button;
        const char* text;
        const char* icon;
        void (MapForm::*slot)();
    };
    // The order matters: entries 1 to 6 become the tool menu's actions.
    const Tool tools[] = {
        {ui->btnToolBox, QT_TR_NOOP("Tools"), ":/png/tool.png", nullptr},
        {ui->modifiyMapBtn, QT_TR_NOOP("Modify Map"), ":/png/mod_map.png", &MapForm::onModMap},
        {ui->deleteMapBtn, QT_TR_NOOP("Delete Map"), ":/png/del_map.png", &MapForm::onDelMap},
        {ui->btnAddArea, QT_TR_NOOP("Add Hot Zone"), ":/png/add_zone.png", &MapForm::onAddArea},
        {ui->modifiyHotArea, QT_TR_NOOP("Modify Hot Zone"), ":/png/mod_zone.png", &MapForm::onModArea},
        {ui->deleteHotArea, QT_TR_NOOP("Delete Hot Zone"), ":/png/del_zone.png", &MapForm::onDelGrapArea},
        {ui->deleteHotSpot, QT_TR_NOOP("Delete Hot Spot"), ":/png/del_spot.png", &MapForm::onDelGrapSpot},
        {ui->removeAlarmBtn, QT_TR_NOOP("Clear Alarm"), ":/png/clear_alarm.png", &MapForm::onClearAlarm},
        {ui->parenBtn, QT_TR_NOOP("Back to Parent Map"), ":/png/back_to_parent.png", &MapForm::onBackToMap},
    };
    for (const Tool& tool : tools) {
        // tr runs here on the texts that QT_TR_NOOP only marked, so they translate in MapForm's
        // context.
        tool.button->setText(tr(tool.text));
        tool.button->setIcon(QIcon(QPixmap(QString::fromLatin1(tool.icon))));
        tool.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // The tool box stays hidden until refreshToolBar shows it because the edit buttons do not fit.
    ui->btnToolBox->hide();

    // The menu has no parent; the destructor deletes it together with the actions it owns.
    m_pToolMenu = new QMenu();
    // Entries 1 to 6 run from Modify Map to Delete Hot Spot, leaving out Tools, Clear Alarm and
    // Back to Parent Map.
    for (int i = 1; i <= 6; ++i) {
        const Tool& tool = tools[i];
        auto* action = new QAction(tool.button->icon(), tool.button->text(), m_pToolMenu);
        // Each action runs the same slot as its button.
        connect(action, &QAction::triggered, this, tool.slot);
        m_toolActions.append(action);
    }
    m_pToolMenu->addActions(m_toolActions);

    ui->mapRelation->hide();
    // Drops stay off until editClicked allows them in edit mode with a main map.
    ui->widget->setAcceptDrops(false);

    // Style names for the style sheet; the form's names stay in m_formWidgets.
    ui->frameMapRightTop->setObjectName(QStringLiteral("PanelBackgroud"));
    ui->mapLeftTopFrame->setObjectName(QStringLiteral("PanelBackgroud"));
    ui->reviewMapBtn->setObjectName(QStringLiteral("CustomTabBtn"));
    ui->editMapBtn->setObjectName(QStringLiteral("CustomTabBtn"));
    ui->frameLeft->setObjectName(QStringLiteral("PanelFrameless"));
    ui->mapSplitterRight->setObjectName(QStringLiteral("PanelFrameless"));
    ui->mapSplitterRightTop->setObjectName(QStringLiteral("PanelBackgroud3"));
    for (const Tool& tool : tools) {
        tool.button->setObjectName(QStringLiteral("IconToolBtn"));
    }
    // All seven lines are styled, but only the first five hide with the edit buttons.
    for (QLabel* line : {ui->divisionLine, ui->divisionLine_2, ui->divisionLine_3, ui->divisionLine_4,
                         ui->divisionLine_5, ui->divisionLine_6, ui->divisionLine_7}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }
    // Setting the texts and icons polished some of them under their form names already.
    for (QWidget* widget : m_formWidgets) {
        // Unpolish then polish makes the style sheet apply under the new object names.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }

    connect(ui->reviewMapBtn, &QPushButton::clicked, this, &MapForm::reviewClicked);
    connect(ui->editMapBtn, &QPushButton::clicked, this, &MapForm::editClicked);
    for (const Tool& tool : tools) {
        // Tools has no slot; its menu opens through eventFilter.
        if (tool.slot != nullptr) {
            connect(tool.button, &QToolButton::clicked, this, tool.slot);
        }
    }
    MapWidget* view = ui->widget;
    connect(view, &MapWidget::mainMapAdded, this, &MapForm::enableBtn);
    connect(view, &MapWidget::delMainMap, this, &MapForm::disableBtn);
    connect(ui->mapTreeWdt, &MapTreeWdt::leafClick, view, &MapWidget::leafClickSlot);
    connect(ui->mapTreeWdt, &MapTreeWdt::leafDoubleClick, view, &MapWidget::leafDoubleClickSlot);
    connect(view, &MapWidget::disableParentBtn, this, &MapForm::disableParentBtnSlot);
    connect(view, &MapWidget::enableParentBtn, this, &MapForm::enableParentBtnSlot);
    connect(m_pToolMenu, &QMenu::aboutToHide, this, &MapForm::setTooBoxStyle);
    connect(view, &MapWidget::hideButtons, this, &MapForm::hideButtonsSlot);
    connect(view, &MapWidget::showButtons, this, &MapForm::showButtonsSlot);
    connect(view, &MapWidget::openVideo, this, &MapForm::openVideoSlot);
    connect(this, &MapForm::closeAllLiveWdt, view, &MapWidget::closeAllLiveWdtSlot);

    // editClicked runs while no main map is known, so the edit tools start disabled; without the
    // edit right it shows the permission message here too. A loaded first map switches the page to
    // review mode.
    setToolBarEnabled(true);
    m_isNoMainMap = true;
    editClicked();
    if (view->loadFirstMap()) {
        m_isNoMainMap = false;
        reviewClicked();
    }
    // The parent button starts disabled until the view signals a parent map.
    disableParentBtnSlot();
    ui->btnToolBox->installEventFilter(this);
}

MapForm::~MapForm()
{
    delete ui;
    // Clearing only drops the pointers; the menu below owns and deletes the actions.
    m_toolActions.clear();
    delete m_pToolMenu;
}

MapWidget* MapForm::GetMapWidget() const
{
    return ui->widget;
}

MapTreeWdt* MapForm::GetMapTree() const
{
    return ui->mapTreeWdt;
}

QWidget* MapForm::FormWidget(const char* formName) const
{
    // Unknown names give nullptr.
    return m_formWidgets.value(QString::fromLatin1(formName), nullptr);
}

QList<QWidget*> MapForm::editButtons() const
{
    // The same six buttons that the tool menu mirrors, in tool bar order.
    return {ui->modifiyMapBtn,  ui->deleteMapBtn,  ui->btnAddArea,
            ui->modifiyHotArea, ui->deleteHotArea, ui->deleteHotSpot};
}

QList<QWidget*> MapForm::editSeparators() const
{
    // Only these five separators hide with the edit buttons; the other two stay.
    return {ui->divisionLine, ui->divisionLine_2, ui->divisionLine_3, ui->divisionLine_4, ui->divisionLine_5};
}

void MapForm::setToolBarEnabled(bool on)
{
    ui->reviewMapBtn->setEnabled(on);
    ui->editMapBtn->setEnabled(on);
    for (QWidget* button : editButtons()) {
        button->setEnabled(on);
    }
    ui->btnToolBox->setEnabled(on);
    // Also gates eventFilter, so a disabled tool bar never opens the menu.
    m_isToolBarEnabled = on;
}

void MapForm::setEditButtonsVisible(bool on)
{
    for (QWidget* button : editButtons()) {
        button->setVisible(on);
    }
    for (QWidget* line : editSeparators()) {
        line->setVisible(on);
    }
}

void MapForm::refreshToolBar()
{
    // Edit mode has three layouts: no main map (everything disabled, edit buttons, tool box and
    // parent button hidden), buttons fit (buttons and parent shown) and too narrow (tool box
    // instead of the buttons).
    if (!m_isReviewMode) {
        ui->removeAlarmBtn->hide();
        setToolBarEnabled(!m_isNoMainMap);
        if (m_isNoMainMap) {
            setEditButtonsVisible(false);
            ui->btnToolBox->hide();
            ui->parenBtn->hide();
        } else if (m_isButtonsFit) {
            setEditButtonsVisible(true);
            ui->btnToolBox->hide();
            ui->parenBtn->show();
        } else {
            setEditButtonsVisible(false);
            ui->btnToolBox->show();
            ui->parenBtn->show();
        }
        return;
    }
    setEditButtonsVisible(false);
    ui->btnToolBox->hide();
    // Review mode shows Clear Alarm and leaves the parent button as it is.
    ui->removeAlarmBtn->show();
}

void MapForm::editClicked()
{
    if (!HasEditRight()) {
        // The click has already toggled the button, so it is unchecked again to keep the current
        // mode's look.
        ui->editMapBtn->setChecked(false);
        PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(kNoPermission), std::string(), -1));
        return;
    }
    ui->reviewMapBtn->setChecked(false);
    ui->editMapBtn->setChecked(true);
    m_isReviewMode = false;
    refreshToolBar();
    // Drops are accepted only in edit mode and only while a main map exists.
    ui->widget->setAcceptDrops(!m_isNoMainMap);
    ui->widget->setReviewMode(false);
    ui->mapTreeWdt->SetPreviewMode(false);
    // The alarm dialog belongs to review mode and is closed when leaving it.
    ui->widget->closeAlarmDlg();
}

void MapForm::reviewClicked()
{
    // Review mode needs no permission check.
    ui->reviewMapBtn->setChecked(true);
    ui->editMapBtn->setChecked(false);
    m_isReviewMode = true;
    refreshToolBar();
    ui->widget->setAcceptDrops(false);
    ui->widget->setReviewMode(true);
    ui->mapTreeWdt->SetPreviewMode(true);
}

void MapForm::onModMap()
{
    ui->widget->onModMapClick();
}

void MapForm::onDelMap()
{
    ui->widget->onDelMapClick();
}

void MapForm::onAddArea()
{
    ui->widget->onAddAreaClick();
}

void MapForm::onModArea()
{
    ui->widget->onModAreaClick();
}

void MapForm::onDelGrapSpot()
{
    ui->widget->onDelSpotClick();
}

void MapForm::onDelGrapArea()
{
    ui->widget->onDelAreaClick();
}

void MapForm::onClearAlarm()
{
    ui->widget->clearSelectedAlarms();
}

void MapForm::onBackToMap()
{
    ui->widget->onBackMapClick();
}

void MapForm::enableBtn()
{
    m_isNoMainMap = false;
    // A newly added main map switches to edit mode, subject to the permission check.
    editClicked();
}

void MapForm::disableBtn()
{
    m_isNoMainMap = true;
    // Without a main map, refreshing in edit mode disables and hides the edit tools.
    editClicked();
}

void MapForm::disableParentBtnSlot()
{
    ui->parenBtn->setEnabled(false);
    // The disabled look comes from a separate picture, so the icon is swapped as well.
    ui->parenBtn->setIcon(QIcon(QPixmap(QStringLiteral(":/png/back_to_parent_disable.png"))));
}

void MapForm::enableParentBtnSlot()
{
    ui->parenBtn->setEnabled(true);
    ui->parenBtn->setIcon(QIcon(QPixmap(QStringLiteral(":/png/back_to_parent.png"))));
}

void MapForm::setTooBoxStyle()
{
    // Releases the tool box button when its menu closes, so it does not stay drawn pressed.
    ui->btnToolBox->setDown(false);
}

void MapForm::hideButtonsSlot()
{
    m_isButtonsFit = false;
    refreshToolBar();
}

void MapForm::showButtonsSlot()
{
    m_isButtonsFit = true;
    refreshToolBar();
}

void MapForm::openVideoSlot(WidgetForm* wnd, QPoint pos)
{
    if (wnd == nullptr) {
        return;
    }
    wnd->move(pos.x() + kVideoOffsetX, pos.y() + kVideoOffsetY);
    wnd->show();
    // Tab moves from the video window to this page.
    QWidget::setTabOrder(wnd, this);
}

void MapForm::ResetForUser()
{
    // With the right, adding maps and edit mode are allowed. Without it and with no main map,
    // adding maps is switched off. Without it and with a map, the page goes to review mode and the
    // edit button is disabled.
    if (HasEditRight()) {
        ui->widget->setAddMapEnabled(true);
        ui->editMapBtn->setEnabled(true);
    } else if (m_isNoMainMap) {
        ui->widget->setAddMapEnabled(false);
    } else {
        reviewClicked();
        ui->editMapBtn->setEnabled(false);
    }
    // Live video windows are closed on every user change, whatever the rights.
    Q_EMIT closeAllLiveWdt();
}

void MapForm::OnPageClosed()
{
    Q_EMIT closeAllLiveWdt();
}

bool MapForm::eventFilter(QObject* watched, QEvent* event)
{
    if (m_isToolBarEnabled && watched == ui->btnToolBox &&
        (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress)) {
        // Hovering or pressing opens the menu under the button; exec returns only when the menu
        // closes.
        m_pToolMenu->exec(ui->btnToolBox->mapToGlobal(ui->btnToolBox->rect().bottomLeft()));
    }
    // The event is never consumed, so the button still receives it.
    return false;
}

void MapForm::resizeEvent(QResizeEvent* event)
{
    // The buttons' natural widths: a squeezed button would always seem to fit.
    int sum = kButtonsMargin;
    for (QWidget* button : editButtons()) {
        sum += button->sizeHint().width();
    }
    sum += ui->parenBtn->sizeHint().width();
    // The view receives the width the full row of edit and parent buttons needs, plus
    // kButtonsMargin.
    ui->widget->setButtonsMinWidth(sum);
    PageForm::resizeEvent(event);
}
