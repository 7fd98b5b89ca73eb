#pragma once

#include "gui/common/pop_msg.h"
#include "records/api_data_device.h"
#include "support/vym_service_env.h"

#include <QDeadlineTimer>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PopInfo;
class QDrag;
class QLineEdit;
class QMenu;
class QWidget;

// A device the stand-in lets log in: the simulation's credentials on port 8000; type 48 is a
// recorder, 0 a camera.
CDeviceBean SimDevice(const std::string& name, const std::string& address, int type = 48);

// The device id of the group's member whose device code is "<parent>#<channel>" (a recorder's
// channel), with onlineOnly once it is logged in; -1 when there is none (yet).
int GroupChannelId(int groupId, int parentId, int channel, bool onlineOnly);

// Takes every QDesktopServices::openUrl for file, http and https, so that no test starts a browser
// or a file manager, and keeps the addresses for the tests to check.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Registers the handlers once per process; later calls do nothing.
    static void Install();
    static QList<QUrl> Opened();
    static void Clear();

public Q_SLOTS:
    void Record(const QUrl& url);

private:
    QList<QUrl> m_oOpened;
};

// Watches for the next pop-up menu while it lives: a menu runs its own event loop inside the call
// that opens it, so the watch polls from that loop, and once a menu is up calls onMenu with it and
// its entries ("-" for a separator, " [off]" after a disabled entry), once. onMenu closes the menu
// or chooses from it.
class MenuWatch
{
public:
    explicit MenuWatch(std::function<void(QMenu* menu, const QStringList& entries)> onMenu);
    bool Seen() const { return m_bSeen; }

private:
    QTimer m_oPoll;
    bool m_bSeen = false;
};

// GUI test executables link `vym_gui_support` (this fixture and a QApplication main); one with an
// application object of its own links `vym_gui_env` and calls UrlRecorder::Install itself.
//
// A program as the GUI sees it, per test: a fresh program folder with the shipped res/ and lang/,
// a small simulation file for the device stand-in (its clock stopped), the real service started
// afresh with its log in that folder, nobody logged in. The clean-up stops the service, closes
// what the test left open and puts back the process's current folder, style sheet and font.
class GuiTest : public AppDirTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Entry tests start the service through the program's own code: they return false.
    virtual bool StartsService() const { return true; }

    CServiceManager* Service() const { return ServiceRun::Service(); }

    // The administrator's password of this run: random, set as VYM_ADMIN_PASSWORD once per process
    // before the first service start.
    static std::string AdminPassword();

    // Logs in with relogin 1, so a user already logged in does not make the login wait.
    int LoginAs(const std::string& user, const std::string& password);
    int LoginAdmin();
    // Adds an operator (level 2) holding these rights with no camera listed, as the administrator;
    // afterwards nobody is logged in. 0, or the first failing result.
    int AddOperator(const std::string& name, const std::string& password, const std::vector<int>& rights);
    // The same for a user of any level (0 Super Administrator, 1 Administrator, 2 Operator).
    int AddUser(const std::string& name, const std::string& password, int level, const std::vector<int>& rights);
    // An operator whose rights each list the cameras (or other resources) they cover.
    int AddOperatorFor(const std::string& name, const std::string& password,
                       const std::map<int, std::list<unsigned long long>>& rights);

    // A stand-in recorder at this address, online, and its channel 1 imported as `cameraName` into a
    // new group "Hall", online too: the camera's id (group << 32 | device id) and the group's id.
    // The recorder's own channel import may add further channels meanwhile. Fails the test fatally
    // when a step does.
    void AddRecorderChannel(const std::string& address, const std::string& cameraName, unsigned long long& cameraId,
                            int& groupId);
    // Waits, moving the stand-in's clock on, until the device's record says online.
    bool DeviceOnline(int deviceId);
    // Waits until what the logins of these devices set going is over: the login runs of each one
    // and of the channel cameras a listed recorder brought in have left, the stand-in and the global
    // pool are idle, and what they posted is delivered (twice, as a delivered event can start more
    // work). Fails the test fatally when a wait runs out.
    void SettleLogins(const std::vector<int>& deviceIds);

    // Answers the next modal dialog: a timer polls QApplication::activeModalWidget and, once one
    // is shown other than the dialog answered last (while that stays open), calls `answer` with it
    // from the event loop. Answers queue up in call order; an answer may open the next dialog. The
    // test fails when no dialog came within the bound (stretched as WaitUntil's), and a modal QDialog
    // still up is rejected.
    void AnswerNextModal(std::function<void(QWidget* dialog)> answer, int boundMs = 5000);

    // Registers the notification pop-up with a main window, as the main frame does, so that messages
    // queue from now on; the clean-up takes the registration back and empties the queue. In every GUI
    // test the pop-up's display timer runs as in the program but its periods never end by themselves:
    // a test moves on to the next message by ticking it (its timeout) or calling OnTimeout.
    PopInfo* RegisterPopInfo(QWidget* mainWindow, int screenWidth = 1920);
    // The timer runs as in the program but never runs out by itself, however long the test's event
    // loops take: the test ends its period (its timeout) itself.
    void HoldTimer(QObject* timer);
    // The messages the pop-up holds (the one on display first), oldest first.
    static QList<PopMsg> PopMessages();
    // The same, each as "kind:text".
    static QStringList PopTexts();
    // Drops what the pop-up holds.
    static void ClearMessages();
    // Runs call; a modal dialog it opens is rejected at once. Whether one opened.
    static bool OpensModal(const std::function<void()>& call);

    // Drags run through the drag seam from now on: each drag the program starts calls `onDrag`
    // inside the drag call, which may drop it with DropOn (or leave it, a drag that ends nowhere)
    // and returns the action the drag reports. The clean-up brings back Qt's own drag loop.
    void InterceptDrags(std::function<Qt::DropAction(QDrag* drag)> onDrag);
    // Delivers drag enter, move and drop of the drag's data at pos of target, with the actions the
    // drag offers, as Qt's drag loop would; the action the target took, IgnoreAction when it refused.
    static Qt::DropAction DropOn(QWidget* target, QDrag* drag, const QPoint& pos);

    // What an operator sees: from this call on, the shipped style sheet (res/style.qss) and the
    // program's font are in force (the clean-up puts the test's own back). Build the window after it.
    static void UseShippedLook();
    // The widget as drawn now, also saved as screenshots/<name>.png in the build folder for a look.
    // Its shown texts must fit (ExpectTextsFit), except in the widgets whose names allowCut lists.
    static QImage GrabShipped(QWidget* widget, const QString& name, const QStringList& allowCut = {});
    // Empties the field and types the text into it a key at a time, as an operator does (its input
    // rules apply). Look tests type texts with descenders and an underscore, which a field too low cuts.
    static void TypeInto(QLineEdit* field, const QString& text);

    // Changes keys of this folder's res/product.xml, keeping the others.
    void SetProduct(const std::map<std::string, std::string>& keys);
    // Offers exactly these languages (code to display name): res/language.xml and one
    // lang/lang_<code>.qm each (a copy of the shipped English file).
    void SetLanguages(const std::map<std::string, std::string>& names);

    static const char* const kSimulationFile;

    ServiceRun m_oService;

private:
    // What the intercepted drag offers.
    static Qt::DropActions& DragActions();

    struct PendingAnswer {
        std::function<void(QWidget*)> answer;
        QDeadlineTimer deadline;
    };
    void PollModal();
    void ForgetClosedDialog();
    int StoreUser(const std::string& name, const std::string& password, int level,
                  const std::map<int, std::list<unsigned long long>>& rights);

    std::deque<PendingAnswer> m_oAnswers;
    std::unique_ptr<QTimer> m_pModalPoll;
    // Filters the pop-up's display timer, eating its timer events.
    std::unique_ptr<QObject> m_pTimerHold;
    QPointer<QWidget> m_pLastAnswered;
    bool m_bPopInfoUsed = false;
    QString m_strCurrentDir;
    QString m_strStyleSheet;
    QFont m_oFont;
};
