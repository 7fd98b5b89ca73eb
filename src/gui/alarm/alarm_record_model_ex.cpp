/*
 * Keeps a copy of the latest alarms for a table view and, for a given row, opens one floating live
 * player per camera. Check state lives in an id-keyed store over the rows, and OnChangePos keeps
 * it in step when the base model swaps two rows. openPreviewSlot checks the device, then reuses or
 * creates a player recorded by camera id. wdtClosedSelfSlot drops that entry, hideViewSlot closes
 * every player, and each placement is clamped to the vertical extent of the preview parent, or of
 * the view when none is set.
 */
#include "gui/alarm/alarm_record_model_ex.h"

#include "api/api_service.h"
#include "gui/alarm/alarm_record_view_ex.h"
#include "gui/alarm/alarm_row_text.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/pane/video_play_dlg.h"
#include "gui/pane/widget_form.h"
#include "records/api_data_device.h"

#include <QCursor>

namespace {

constexpr int kStateOnline = 0;
constexpr int kStateServerMode = 2014;
constexpr int kCursorGap = 32;
constexpr int kKindFailure = 0;
constexpr int kKindInfo = 1;

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

}  // namespace

// m_oRows is declared before m_oChecks, so the check store is built over an existing list. The
// preview parent starts as the view itself until SetPreviewParent replaces it.
ALarmRecordModelEx::ALarmRecordModelEx(AlarmRecordViewEx* view, QObject* parent)
    : ModelEx(view, parent),
      m_pAlarmView(view),
      m_oChecks(&m_oRows, [](const CAlarmBean& row) { return row.m_nAlarmId; }),
      m_pPreviewParent(view)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Alarm Time"), tr("Device Name"), tr("Alarm Type"),
                               tr("Alarm Level"), tr("Alarm Description"), tr("Preview")});
    connect(this, &ModelEx::changePos, this, &ALarmRecordModelEx::OnChangePos);
}

ALarmRecordModelEx::~ALarmRecordModelEx() = default;

int ALarmRecordModelEx::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_oRows.size();
}

int ALarmRecordModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ALarmRecordModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const CAlarmBean& alarm = m_oRows.at(index.row());
    // Only the check column reports a check state; the other columns return an invalid value here
    // instead of falling through to the base class.
    if (role == Qt::CheckStateRole) {
        return index.column() == kCheckColumn ? QVariant(m_oChecks.CheckStateAt(index.row())) : QVariant();
    }
    if (role == Qt::DisplayRole) {
        return AlarmRowText::Display(alarm, index.column(), "ALarmRecordModelEx");
    }
    if (role == Qt::ForegroundRole) {
        const QVariant colour = AlarmRowText::LevelColour(alarm, index.column(), kLevelColumn);
        if (colour.isValid()) {
            return colour;
        }
    }
    return ModelEx::data(index, role);
}

bool ALarmRecordModelEx::setData(const QModelIndex& index, const QVariant& value, int role)
{
    return m_oChecks.SetData(*this, index, value, role, kCheckColumn, CheckInput::kExactStates);
}

void ALarmRecordModelEx::ToggleCheckAll()
{
    m_oChecks.ToggleAll(*this);
}

void ALarmRecordModelEx::OnChangePos(int first, int second)
{
    m_oChecks.Swap(first, second);
}

void ALarmRecordModelEx::PlaceAtCursor(QWidget* window) const
{
    const QPoint cursor = QCursor::pos();
    // Places the window left of the cursor with a 32-pixel gap and its top at the cursor. For
    // example, a cursor at (1000, 500) and a width of 400 give x 568 and y 500.
    window->move(cursor.x() - window->width() - kCursorGap, cursor.y());
    FitPreviewWindow(window);
}

void ALarmRecordModelEx::FitPreviewWindow(QWidget* window) const
{
    const QWidget* bound = m_pPreviewParent != nullptr ? m_pPreviewParent.data() : m_pAlarmView.data();
    if (bound == nullptr || window == nullptr) {
        return;
    }
    // A bound with top 100 and height 600 gives a bottom of 700. A frame at y 500 that is 300 high
    // ends at 800, so it moves up to y 400.
    const int top = bound->mapToGlobal(QPoint(0, 0)).y();
    const int bottom = top + bound->height();
    const QRect frame = window->frameGeometry();
    if (frame.y() + frame.height() > bottom) {
        window->move(frame.x(), bottom - frame.height());
    } else if (frame.y() < top) {
        window->move(frame.x(), top);
    }
}

void ALarmRecordModelEx::openPreviewSlot(int row)
{
    if (row < 0 || row >= m_oRows.size()) {
        return;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    CDeviceBean device;
    if (service->DevGetElement(m_oRows.at(row).m_nDevId, device) != 0) {
        Post(kKindFailure, tr("The device does not exist."));
        return;
    }
    // Only states 0 and 2014 pass; any other state stops here with a failure message.
    if (device.m_nState != kStateOnline && device.m_nState != kStateServerMode) {
        Post(kKindFailure, tr("The device is offline."));
        return;
    }
    const QString title = QString::fromStdString(device.m_strName);
    unsigned long long camera = static_cast<unsigned long long>(-1);
    service->CameraGetFromDevId(device.m_nDevId, camera);

    // A camera that is already playing gets its existing window moved to the cursor and raised,
    // instead of a second player.
    const auto open = m_oPreviews.constFind(camera);
    if (open != m_oPreviews.constEnd()) {
        PlaceAtCursor(open.value());
        open.value()->raise();
        return;
    }
    auto* window = new WidgetForm();
    const int played = window->GetPlayDlg()->PlayCamera(camera);
    // A failed start shows the text for the error code and deletes the still unparented window,
    // leaving the map unchanged.
    if (played != 0) {
        Post(kKindFailure, TxtErrCode::GetInstance()->GetText(played));
        delete window;
        return;
    }
    // The window is parented and made a frameless, always-on-top tool window only after the camera
    // starts. The camera id stored on it is the key wdtClosedSelfSlot looks up later.
    window->setParent(m_pPreviewParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->SetTitle(title);
    window->m_ullCameraId = camera;
    connect(window, &WidgetForm::wdtClosedSelf, this, &ALarmRecordModelEx::wdtClosedSelfSlot);
    connect(window, &WidgetForm::closePlayView, this, &ALarmRecordModelEx::closePlayView);
    PlaceAtCursor(window);
    window->show();
    m_oPreviews.insert(camera, window);
}

void ALarmRecordModelEx::wdtClosedSelfSlot(WidgetForm* window)
{
    if (window == nullptr) {
        return;
    }
    // Only the entry of this very window: after a hide the same camera may have a newer one.
    const auto entry = m_oPreviews.find(window->m_ullCameraId);
    if (entry != m_oPreviews.end() && entry.value() == window) {
        m_oPreviews.erase(entry);
    }
    window->deleteLater();
}

void ALarmRecordModelEx::hideViewSlot()
{
    // The map is copied and cleared before any window closes. A close that calls back into
    // wdtClosedSelfSlot then finds no entry, and the map does not change while the loop runs.
    const QList<WidgetForm*> windows = m_oPreviews.values();
    m_oPreviews.clear();
    for (WidgetForm* window : windows) {
        window->close();
    }
}

void ALarmRecordModelEx::closePlayView()
{
    auto* window = qobject_cast<WidgetForm*>(sender());
    if (window == nullptr) {
        return;
    }
    Post(kKindInfo, tr("%1 is disconnected from the network.").arg(window->GetTitle()));
    window->close();
}
