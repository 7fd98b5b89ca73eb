#include "support/vym_gui_env.h"
#include "support/vym_text_fit.h"

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "gui/app/app_entry.h"
#include "gui/common/drag_seam.h"
#include "gui/common/gui_meta_types.h"
#include "gui/common/pop_info.h"
#include "gui/common/task_thread.h"
#include "mc/db/mc_manager.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/users/mc_customized.h"
#include "records/api_data_user.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTest>
#include <QThreadPool>
#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <list>
#include <utility>

namespace {

// Poll interval for modal dialogs; each pending answer also carries its own deadline.
constexpr int kModalPollMs = 10;

// One recorder, two cameras and an offline camera: enough for trees and live panes, small enough to
// start fast. Streams are small pictures.
const char kSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 10}]},
                  {"number": 2, "name": "Yard", "ptz": true, "presets": [{"id": 1, "name": "Door"}],
                   "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
    {"key": "cam", "address": "127.0.30.2", "port": 8000, "kind": 1, "class": "IPC",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
    {"key": "off", "address": "127.0.30.3", "port": 8000, "kind": 1, "online": false,
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]}
  ]
})";

// Builds "Gui" followed by 13 characters drawn from kAlphabet with the system generator, 16
// characters in all; sizeof minus 1 leaves out the terminating null so it is never picked.
std::string MakeAdminPassword()
{
    static const char kAlphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password = "Gui";
    for (int i = 0; i < 13; ++i) {
        password += kAlphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof(kAlphabet) - 1))];
    }
    return password;
}

// Child elements of the key file's root, in file order.
std::vector<std::pair<QString, QString>> ReadKeys(const QString& path)
{
    std::vector<std::pair<QString, QString>> keys;
    QFile file(path);
    // A missing file, or one without a root element, gives an empty list, which SetProduct then
    // fills from scratch.
    if (!file.open(QIODevice::ReadOnly)) {
        return keys;
    }
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement()) {
        return keys;
    }
    // readElementText consumes the element's end tag, so the next call steps to the following
    // sibling; nested children are not listed separately.
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        keys.emplace_back(name, reader.readElementText());
    }
    return keys;
}

bool WriteKeys(const QString& path, const std::vector<std::pair<QString, QString>>& keys)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("root"));
    for (const auto& key : keys) {
        writer.writeTextElement(key.first, key.second);
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    // Short-circuits: on a writer error commit is never called and the temporary is discarded, so
    // the old key file stays.
    return !writer.hasError() && file.commit();
}

// Kept for the whole process: the desktop services hold it as the handler of three schemes.
UrlRecorder* RecorderInstance()
{
    static UrlRecorder* const recorder = new UrlRecorder;
    return recorder;
}

// Eats the timer events of the objects it filters, so that their timers never run out.
class TimerEventSink : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Q_UNUSED(watched);
        // Returning true stops the event, so a filtered QTimer never emits timeout; all other
        // events pass on.
        return event->type() == QEvent::Timer;
    }
};

}  // namespace

// Name, under the application folder, of the file SetUp writes kSimulation to before loading it.
const char* const GuiTest::kSimulationFile = "vodrelsim.json";

void UrlRecorder::Install()
{
    // The static initialiser runs once per process, so the three handlers are registered once
    // however many tests call Install; Record is invoked by name.
    static const bool installed = [] {
        for (const char* scheme : {"file", "http", "https"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), RecorderInstance(), "Record");
        }
        return true;
    }();
    Q_UNUSED(installed);
}

QList<QUrl> UrlRecorder::Opened()
{
    // Returns a copy, so later records do not change a list a test already holds.
    return RecorderInstance()->m_oOpened;
}

void UrlRecorder::Clear()
{
    RecorderInstance()->m_oOpened.clear();
}

void UrlRecorder::Record(const QUrl& url)
{
    m_oOpened.append(url);
}

CDeviceBean SimDevice(const std::string& name, const std::string& address, int type)
{
    CDeviceBean device;
    device.m_nDevType = type;
    device.m_strName = name;
    device.m_strIp = address;
    device.m_nPort = 8000;
    device.m_strUser = "admin";
    device.m_strPswd = "sim-pass";
    return device;
}

// Looks for the group member whose device code equals MakeCamCode(parentId, channel), e.g. parent
// 5 and channel 2 give MakeCamCode(5, "2"), and returns its device id, or -1 when no member
// matches.
int GroupChannelId(int groupId, int parentId, int channel, bool onlineOnly)
{
    CServiceManager* service = CServiceManager::GetInstance();
    const std::string code = CDevice::MakeCamCode(parentId, std::to_string(channel));
    std::list<CCameraBean> members;
    service->GroupGetCameraList(groupId, members, 0);
    for (const CCameraBean& camera : members) {
        CDeviceBean device;
        // A member whose device lookup fails, or that is not in state 0 when onlineOnly is set, is
        // skipped and the search goes on.
        if (service->DevGetElement(CCommonUtil::DevIdOfCameraId(camera.m_ullCameraId), device) == 0 &&
            device.m_strDevCode == code && (!onlineOnly || device.m_nState == 0)) {
            return device.m_nDevId;
        }
    }
    return -1;
}

std::string GuiTest::AdminPassword()
{
    // Set before the first start of the process's service, which creates the administrator.
    static const std::string password = [] {
        // Static, so each later call returns the same text and the environment variable keeps this
        // first value for the whole process.
        const std::string made = MakeAdminPassword();
        qputenv("VYM_ADMIN_PASSWORD", QByteArray::fromStdString(made));
        return made;
    }();
    return password;
}

void GuiTest::SetUp()
{
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr)
        << "GUI tests need a QApplication: link vym_gui_support";
    AppDirTest::SetUp();
    // Called only for its side effect of setting the environment variable; the returned text is
    // not needed here.
    AdminPassword();
    RegisterGuiMetaTypes();
    // A posted message stays on display until the test ticks the pop-up's timer itself.
    QTimer* popTimer = PopInfo::GetInstance()->findChild<QTimer*>();
    ASSERT_NE(popTimer, nullptr);
    // The same sink later serves HoldTimer; destroying it in TearDown removes it from every object
    // it filters, which releases their timers.
    m_pTimerHold = std::make_unique<TimerEventSink>();
    popTimer->installEventFilter(m_pTimerHold.get());
    UrlRecorder::Install();
    UrlRecorder::Clear();
    // Saved so TearDown can put them back, since UseShippedLook changes them for the whole
    // application.
    m_strCurrentDir = QDir::currentPath();
    m_strStyleSheet = qApp->styleSheet();
    m_oFont = QApplication::font();

    CopyShippedFolders();
    ASSERT_TRUE(QFile::exists(AppPath("lang/lang_Eng.qm"))) << "shipped folders missing";
    const QString simulation = AppPath(QString::fromLatin1(kSimulationFile));
    {
        QFile file(simulation);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // sizeof minus 1 leaves out the literal's null terminator, so the file holds exactly the
        // JSON text.
        ASSERT_EQ(file.write(kSimulation), static_cast<qint64>(sizeof(kSimulation) - 1));
    }
    // The stand-in reads its file once per process: load this test's set explicitly.
    VSIM_Reset();
    // Zero-initialised, so the assertion message prints empty when the loader writes nothing.
    char error[256] = {};
    ASSERT_EQ(VSIM_LoadConfigFile(simulation.toUtf8().constData(), error, sizeof(error)), 1) << error;
    ASSERT_EQ(VSIM_SetManualClock(1), 1);

    // Created stopped; AnswerNextModal starts it and PollModal stops it once no answers are
    // pending.
    m_pModalPoll = std::make_unique<QTimer>();
    m_pModalPoll->setInterval(kModalPollMs);
    QObject::connect(m_pModalPoll.get(), &QTimer::timeout, [this] { PollModal(); });

    CDbDriverManager::ReleaseConnection();
    if (StartsService()) {
        ASSERT_EQ(m_oService.Start(), 0);
    }
}

void GuiTest::TearDown()
{
    // Answers left over mean an expected dialog never appeared; they are counted as a failure and
    // dropped so the next test starts with none.
    if (!m_oAnswers.empty()) {
        ADD_FAILURE() << m_oAnswers.size() << " modal answer(s) never used";
        m_oAnswers.clear();
    }
    // The poll timer goes first so no answer runs against the windows closed below.
    m_pModalPoll.reset();
    m_pLastAnswered.clear();
    // Restores the normal drag runner and drops the callback InterceptDrags captured.
    DragSeam::SetRunner(nullptr);
    if (m_bPopInfoUsed) {
        PopInfo* pop = PopInfo::GetInstance();
        // The pop-up is a singleton that outlives the test, so the main window set by
        // RegisterPopInfo is detached before that window closes.
        pop->SetMainWindow(nullptr, 0);
        pop->hide();
        m_bPopInfoUsed = false;
    }
    m_pTimerHold.reset();

    // What the test left open goes before the service it shows.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            widget->close();
        }
    }
    // Deletes the objects closing scheduled with deleteLater before the remaining events are
    // drained.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DrainEvents();
    // Tasks of the closed windows end before the service goes, none held by the stand-in.
    VSIM_ClearFaults();
    // EXPECT rather than ASSERT: an orphan still running after the stretched 10 s bound fails the
    // test but TearDown goes on to stop the service.
    EXPECT_TRUE(TaskThread::WaitForOrphans(QDeadlineTimer(ScaledBound(10000))));

    m_oService.Stop();
    CDbDriverManager::ReleaseConnection();
    VSIM_Reset();

    QDir::setCurrent(m_strCurrentDir);
    qApp->setStyleSheet(m_strStyleSheet);
    QApplication::setFont(m_oFont);
    UrlRecorder::Clear();
    AppDirTest::TearDown();
}

int GuiTest::LoginAs(const std::string& user, const std::string& password)
{
    // Returns the service's code; StoreUser treats 0 as success.
    return Service()->SessionLogin(user.c_str(), password.c_str(), 1);
}

int GuiTest::LoginAdmin()
{
    return LoginAs("admin", AdminPassword());
}

int GuiTest::AddOperator(const std::string& name, const std::string& password, const std::vector<int>& rights)
{
    // Operators are stored with level 2 and rights without resource lists.
    return AddUser(name, password, 2, rights);
}

int GuiTest::AddUser(const std::string& name, const std::string& password, int level, const std::vector<int>& rights)
{
    // unlisted[right] default-constructs an empty resource list for each right; a right given
    // twice collapses to one entry.
    std::map<int, std::list<unsigned long long>> unlisted;
    for (int right : rights) {
        unlisted[right];
    }
    return StoreUser(name, password, level, unlisted);
}

int GuiTest::AddOperatorFor(const std::string& name, const std::string& password,
                            const std::map<int, std::list<unsigned long long>>& rights)
{
    return StoreUser(name, password, 2, rights);
}

// Encrypts the password, logs in as admin and adds the user, each step only when the one before
// returned 0, so the first nonzero code is returned; logout runs in every case, so the test is
// left with no session.
int GuiTest::StoreUser(const std::string& name, const std::string& password, int level,
                       const std::map<int, std::list<unsigned long long>>& rights)
{
    CUserBean user;
    user.m_strName = name;
    user.m_nLevel = level;
    for (const auto& right : rights) {
        // Each right keeps its resource list, e.g. right 3 with resources {7, 9} stores permission
        // 3 whose m_oResourceList is {7, 9}.
        CUserPermissionParam permission(right.first);
        permission.m_oResourceList = right.second;
        user.m_oPermissionMap[right.first] = permission;
    }
    int result = CCommonUtil::Encrypt(password, user.m_strPassword);
    if (result == 0) {
        result = LoginAdmin();
    }
    if (result == 0) {
        result = Service()->UserAddElement(user);
    }
    Service()->SessionLogout();
    return result;
}

// Queues an answer whose deadline starts counting now; answers are used in order, one per newly
// shown modal dialog.
void GuiTest::AnswerNextModal(std::function<void(QWidget* dialog)> answer, int boundMs)
{
    // Forgets the last answered dialog if it has closed, so showing it again counts as a new
    // dialog.
    ForgetClosedDialog();
    m_oAnswers.push_back(PendingAnswer{std::move(answer), QDeadlineTimer(ScaledBound(boundMs))});
    m_pModalPoll->start();
}

void GuiTest::PollModal()
{
    if (m_oAnswers.empty()) {
        m_pModalPoll->stop();
        return;
    }
    // Only the front deadline is checked; later answers wait their turn while their own deadlines
    // keep running.
    if (m_oAnswers.front().deadline.hasExpired()) {
        ADD_FAILURE() << "no modal dialog to answer within the bound";
        m_oAnswers.pop_front();
        // A dialog still up would hold the test in its exec() for good.
        if (auto* stuck = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            stuck->reject();
        }
        return;
    }
    ForgetClosedDialog();
    QWidget* dialog = QApplication::activeModalWidget();
    // The answered dialog still up: wait for it to close or another modal to rise, so one dialog
    // never takes two answers.
    if (dialog == nullptr || dialog == m_pLastAnswered) {
        return;
    }
    m_pLastAnswered = dialog;
    // The answer leaves the queue before it runs, so a dialog it opens gets the next queued
    // answer.
    std::function<void(QWidget*)> answer = std::move(m_oAnswers.front().answer);
    m_oAnswers.pop_front();
    // From a fresh event, not from this timer's slot: an answer that opens the next modal dialog
    // runs a nested loop in which this timer must fire again.
    QPointer<QWidget> target(dialog);
    QTimer::singleShot(0, m_pModalPoll.get(), [target, answer] {
        if (target) {
            answer(target);
        }
    });
}

void GuiTest::HoldTimer(QObject* timer)
{
    // Uses the same sink as the pop-up timer: the object's timer events are swallowed until
    // TearDown destroys the sink.
    timer->installEventFilter(m_pTimerHold.get());
}

PopInfo* GuiTest::RegisterPopInfo(QWidget* mainWindow, int screenWidth)
{
    PopInfo* pop = PopInfo::GetInstance();
    pop->SetMainWindow(mainWindow, screenWidth);
    // Marks the pop-up as used so TearDown detaches it from the window and hides it.
    m_bPopInfoUsed = true;
    return pop;
}

QList<PopMsg> GuiTest::PopMessages()
{
    return PopInfo::GetInstance()->GetMsgs();
}

QStringList GuiTest::PopTexts()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        // Kind and text joined by a colon, e.g. kind 2 with text Saved gives "2:Saved".
        texts << QStringLiteral("%1:%2").arg(msg.kind).arg(msg.text);
    }
    return texts;
}

void GuiTest::ClearMessages()
{
    // OnTimeout is called directly because the pop-up's own timer is held; repeats until no
    // message remains.
    while (!PopMessages().isEmpty()) {
        PopInfo::GetInstance()->OnTimeout();
    }
}

// The probe fires only while call() runs a nested event loop such as a dialog's exec; it rejects
// the QDialog it finds so call() can return, and opened records that one was seen.
bool GuiTest::OpensModal(const std::function<void()>& call)
{
    bool opened = false;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    probe.start();
    call();
    return opened;
}

void GuiTest::ForgetClosedDialog()
{
    // A dialog closed since its answer may be shown again and is then the next one to answer.
    if (m_pLastAnswered && !m_pLastAnswered->isVisible()) {
        m_pLastAnswered.clear();
    }
}

void GuiTest::UseShippedLook()
{
    // VYM_SHIPPED_DIR is fixed at build time; if the file cannot be opened the expectation fails
    // and an empty style sheet is applied.
    QFile style(QStringLiteral(VYM_SHIPPED_DIR "/res/style.qss"));
    EXPECT_TRUE(style.open(QIODevice::ReadOnly)) << "res/style.qss beside the program";
    qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
    QFont font = ApplicationFont(std::string());
    // VYM_LOOK_FONT overrides only the family; size and other attributes stay as ApplicationFont
    // gave them.
    const QString lookFont = qEnvironmentVariable("VYM_LOOK_FONT");
    if (!lookFont.isEmpty()) {
        font.setFamily(lookFont);
    }
    QApplication::setFont(font);
    // Which face the font resolved to decides what fits: say it once per run.
    static bool s_bTold = false;
    // Static flag: the resolved face is printed once per process, not once per test.
    if (!s_bTold) {
        s_bTold = true;
        const QFontInfo face(font);
        std::printf("[   look   ] font \"%s\" %d pt resolved to \"%s\" %d pt\n", qUtf8Printable(font.family()),
                    font.pointSize(), qUtf8Printable(face.family()), face.pointSize());
        std::fflush(stdout);
    }
}

// Text fit is checked first, so a cut text fails the test even when the picture saves; the picture
// is written as name.png in a screenshots folder beside the shipped one, replacing an earlier file
// of that name.
QImage GuiTest::GrabShipped(QWidget* widget, const QString& name, const QStringList& allowCut)
{
    ExpectTextsFit(widget, allowCut);
    const QImage picture = widget->grab().toImage();
    const QDir folder(QStringLiteral(VYM_SHIPPED_DIR "/../screenshots"));
    EXPECT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(picture.save(folder.absoluteFilePath(name + QStringLiteral(".png")))) << name.toStdString();
    return picture;
}

void GuiTest::TypeInto(QLineEdit* field, const QString& text)
{
    ASSERT_NE(field, nullptr);
    // Cleared first so the typed keys replace any existing text; keyClicks sends real key events,
    // so validators and text signals run as for a user.
    field->clear();
    QTest::keyClicks(field, text);
}

// Merges keys into res/product.xml: an existing element keeps its place and takes the new value, a
// new name is appended, e.g. {Title: X} over Title, Logo rewrites Title only.
void GuiTest::SetProduct(const std::map<std::string, std::string>& keys)
{
    const QString path = AppPath(QStringLiteral("res/product.xml"));
    std::vector<std::pair<QString, QString>> stored = ReadKeys(path);
    for (const auto& key : keys) {
        const QString name = QString::fromStdString(key.first);
        const QString value = QString::fromStdString(key.second);
        auto it = std::find_if(stored.begin(), stored.end(), [&](const auto& entry) { return entry.first == name; });
        if (it != stored.end()) {
            it->second = value;
        } else {
            stored.emplace_back(name, value);
        }
    }
    ASSERT_TRUE(WriteKeys(path, stored)) << qPrintable(path);
    // Releases the product singleton so that its next use can read the rewritten file.
    CCustomizedProduct::ReleaseInstance();
}

void GuiTest::SetLanguages(const std::map<std::string, std::string>& names)
{
    QDir lang(AppPath(QStringLiteral("lang")));
    // Every .qm file is removed so only the codes passed remain, each a copy of the English file,
    // e.g. code Fra gives lang_Fra.qm.
    for (const QString& file : lang.entryList(QStringList() << QStringLiteral("*.qm"), QDir::Files)) {
        ASSERT_TRUE(lang.remove(file)) << qPrintable(file);
    }
    std::vector<std::pair<QString, QString>> keys;
    for (const auto& name : names) {
        const QString code = QString::fromStdString(name.first);
        keys.emplace_back(code, QString::fromStdString(name.second));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VYM_SHIPPED_DIR "/lang/lang_Eng.qm"),
                                lang.filePath(QStringLiteral("lang_%1.qm").arg(code))))
            << qPrintable(code);
    }
    // language.xml lists code and name in map order, which is sorted by code.
    ASSERT_TRUE(WriteKeys(AppPath(QStringLiteral("res/language.xml")), keys));
    CCustomizedProduct::ReleaseInstance();
}

Qt::DropActions& GuiTest::DragActions()
{
    // Shared by InterceptDrags, which stores the actions the source supports, and DropOn, which
    // offers them; starts as copy or move for drops made without an intercepted drag.
    static Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    return actions;
}

void GuiTest::InterceptDrags(std::function<Qt::DropAction(QDrag* drag)> onDrag)
{
    // Replaces the real drag loop; the default action argument is ignored and the test's callback
    // picks the result.
    DragSeam::SetRunner([onDrag](QDrag* drag, Qt::DropActions supported, Qt::DropAction) {
        DragActions() = supported;
        return onDrag(drag);
    });
}

Qt::DropAction GuiTest::DropOn(QWidget* target, QDrag* drag, const QPoint& pos)
{
    const QMimeData* data = drag->mimeData();
    const Qt::DropActions actions = DragActions();
    // Same sequence Qt runs: enter, move, then drop, and any refusal ends it with IgnoreAction.
    QDragEnterEvent enter(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return Qt::IgnoreAction;
    }
    // Qt's loop hands on the enter's answer to the moves that follow; a target may still refuse.
    QDragMoveEvent move(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(enter.dropAction());
    move.accept();
    QCoreApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
        return Qt::IgnoreAction;
    }
    QDropEvent drop(QPointF(pos), actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // The target sets the drop's action, e.g. a target accepting a copy gives CopyAction.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

void GuiTest::AddRecorderChannel(const std::string& address, const std::string& cameraName,
                                 unsigned long long& cameraId, int& groupId)
{
    CDeviceBean recorder = SimDevice("nvr", address);
    ASSERT_EQ(Service()->DevAddElement(recorder, -1), 0);
    ASSERT_TRUE(DeviceOnline(recorder.m_nDevId));
    // Once online the recorder's own channel list is imported on a worker; the named channel joins
    // its group after that run, which could otherwise rename it or still be missing its channels.
    const std::string firstChannel = CDevice::MakeCamCode(recorder.m_nDevId, "1");
    ASSERT_TRUE(WaitUntil([this, &firstChannel] {
        std::list<int> ids;
        std::list<CDeviceBean> records;
        if (Service()->DevGetCamDeviceList(ids) != 0 || Service()->DevGetElements(ids, records) != 0) {
            return false;
        }
        return std::any_of(records.begin(), records.end(),
                           [&firstChannel](const CDeviceBean& record) { return record.m_strDevCode == firstChannel; });
    }));
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(10000)));
    CGroupBean group;
    group.m_nDevId = -1;
    group.m_strName = "Hall";
    ASSERT_EQ(Service()->GroupAddElement(group), 0);
    groupId = group.m_nGroupId;
    CCameraInfo channel;
    // Channel 1 of the recorder, the same code firstChannel waited for.
    channel.m_strCode = CDevice::MakeCamCode(recorder.m_nDevId, "1");
    channel.m_strName = cameraName;
    channel.m_nOnline = 1;
    std::list<CCameraInfo> cameras{channel};
    ASSERT_EQ(Service()->GroupImportCamera(group.m_nGroupId, cameras), 0);
    std::list<int> ids;
    ASSERT_EQ(Service()->DevGetCamDeviceList(ids), 0);
    std::list<CDeviceBean> records;
    ASSERT_EQ(Service()->DevGetElements(ids, records), 0);
    // The channel's own device record, found by its code, gives the device half of cameraId; the
    // group id gives the other half.
    const auto found = std::find_if(records.begin(), records.end(), [&channel](const CDeviceBean& record) {
        return record.m_strDevCode == channel.m_strCode;
    });
    ASSERT_NE(found, records.end());
    cameraId = CCommonUtil::MakeCameraId(group.m_nGroupId, found->m_nDevId);
    // The channel device must be online too before a test uses it.
    ASSERT_TRUE(DeviceOnline(found->m_nDevId));
}

bool GuiTest::DeviceOnline(int deviceId)
{
    // Each poll advances the simulated clock by 40 before reading the state, so on the manual
    // clock the state can change between polls; WaitUntil's bound decides failure.
    return WaitUntil([this, deviceId] {
        VSIM_Advance(40);
        CDeviceBean record;
        return Service()->DevGetElement(deviceId, record) == 0 && record.m_nState == 0;
    });
}

void GuiTest::SettleLogins(const std::vector<int>& deviceIds)
{
    const auto listed = [&deviceIds](int id) {
        return std::find(deviceIds.begin(), deviceIds.end(), id) != deviceIds.end();
    };
    // The listed devices and the channel cameras a listed recorder brought in by now.
    const auto settled = [&deviceIds, &listed] {
        for (const int id : deviceIds) {
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
            // A device not yet in the manager counts as unsettled, as does one whose keep-alive
            // thread still runs.
            if (!device || device->GetKeepAliveThread().isRunning()) {
                return false;
            }
        }
        std::list<int> cameras;
        CDevManager::GetCameraDeviceList(cameras);
        for (const int id : cameras) {
            const CRefAutoPtr<CDevice> camera = CDevManager::GetDevice(id);
            // Cameras of unlisted parents are ignored, and a camera missing from the manager is
            // not waited for.
            if (camera && listed(camera->GetParentId()) && camera->GetKeepAliveThread().isRunning()) {
                return false;
            }
        }
        return true;
    };
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(VSIM_WaitIdle(ScaledBound(5000)), 1);
        ASSERT_TRUE(WaitUntil(settled));
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
        DrainEvents();
    }
}

// Polls every 5 ms for an active QMenu popup and hands it over with its entries, separators as "-"
// and disabled actions suffixed " [off]", e.g. Copy, -, Paste [off].
MenuWatch::MenuWatch(std::function<void(QMenu*, const QStringList&)> onMenu)
{
    m_oPoll.setInterval(5);
    QObject::connect(&m_oPoll, &QTimer::timeout, [this, onMenu = std::move(onMenu)] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        // Stopped before the callback runs, so only the first menu is reported and a menu the
        // callback opens is not watched.
        m_oPoll.stop();
        m_bSeen = true;
        QStringList entries;
        for (QAction* action : menu->actions()) {
            entries.append(action->isSeparator() ? QStringLiteral("-")
                                                 : action->text() + (action->isEnabled() ? "" : " [off]"));
        }
        onMenu(menu, entries);
    });
    m_oPoll.start();
}
