#include "cloud_test_env.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/txt_err_code.h"
#include "gui/discovery/cloud_login_store.h"
#include "records/api_data_device.h"
#include "vodrel_sim.h"

#include <QFile>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

#include <list>

namespace {

// The fixture's own devices again, with the cloud section the stand-ins share.
const char kCloudSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
    {"key": "cam", "address": "127.0.30.2", "port": 8000, "kind": 1, "class": "IPC",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
    {"key": "off", "address": "127.0.30.3", "port": 8000, "kind": 1, "online": false,
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]}
  ],
  "cloud": {"accounts": [{"user": "demo", "password": "pw-cloud"}, {"user": "other", "password": "pw-other"}],
            "devices": [
    {"name": "VS-CAM-0081", "password": "sim-pass", "device": "cam", "reg_code": "RC81", "account": "demo",
     "display_name": "Porch", "ip": "127.0.30.2", "type": "IPC-7@2MP", "users": "admin;viewer"},
    {"name": "VS-OFF-0082", "password": "sim-pass", "device": "off", "reg_code": "RC82", "account": "demo",
     "display_name": "Shed", "ip": "127.0.0.82", "type": "VR-3104@4CH", "users": "admin", "online": false},
    {"name": "VS-NEW-0083", "password": "sim-pass", "device": "off", "reg_code": "RC83", "account": "-",
     "display_name": "", "ip": "127.0.0.83", "type": "IPC-1", "online": false},
    {"name": "VS-SHR-0084", "password": "sim-pass", "device": "off", "reg_code": "RC84", "account": "other",
     "display_name": "Barn", "ip": "127.0.0.84", "type": "IPC-2", "online": false, "valid_secs": "3600"},
    {"name": "VS-SHR-0085", "password": "sim-pass", "device": "off", "reg_code": "RC85", "account": "other",
     "display_name": "Mill", "ip": "127.0.0.85", "type": "IPC-2", "online": false, "valid_secs": "3600"},
    {"name": "VS-SHR-0086", "password": "sim-pass", "device": "off", "reg_code": "RC86", "account": "other",
     "display_name": "Silo", "ip": "127.0.0.86", "type": "IPC-2", "online": false, "valid_secs": "3600"}]}
})";

// Builds one share record with the device name under "n" and owner "other", the other fields being
// the same for every call; SetUp passes the three "other" devices of kCloudSimulation.
QJsonObject Share(const QString& name)
{
    return QJsonObject{{"n", name}, {"st", "demo"}, {"du", "viewer"}, {"sd", ""}, {"sdt", "3600"}, {"owner", "other"}};
}

}  // namespace

void CloudGuiTest::SetUp()
{
    GuiTest::SetUp();
    // A fatal failure inside GuiTest::SetUp only returns from that call, so this check stops the
    // rest of the setup from running on a broken base.
    if (HasFatalFailure()) {
        return;
    }
    const QString path = AppPath(QStringLiteral("cloudsim.json"));
    {
        // The scope closes the file, so the bytes are on disk before either loader opens the same
        // path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kCloudSimulation);
    }
    // Resetting first drops the devices and state left by an earlier test, so only this
    // configuration is loaded.
    VSIM_Reset();
    char error[256] = {};
    // On failure the loader writes its reason into error, and the assertion message prints it.
    ASSERT_EQ(VSIM_LoadConfigFile(path.toUtf8().constData(), error, sizeof(error)), 1) << error;
    ASSERT_EQ(VSIM_SetManualClock(1), 1);
    ASSERT_TRUE(m_oCloud.Start());
    ASSERT_TRUE(m_oCloud.LoadSimulation(path));
    // Command answers with a JSON object, and the setup goes on only when its "ok" is true.
    ASSERT_TRUE(m_oCloud
                    .Command({{"op", "set"},
                              {"shares", QJsonArray{Share("VS-SHR-0084"), Share("VS-SHR-0085"), Share("VS-SHR-0086")}}})
                    .value("ok")
                    .toBool());
    // CloudHost is only asked for after Start has succeeded above.
    SetProduct({{"cloud", "1"}, {"cloudweb", m_oCloud.CloudHost()}});
    // The product file is read at start-up: start again with the cloud host in it.
    ASSERT_EQ(m_oService.Start(), 0);
    RegisterPopInfo(&m_oFrame);
    // The recorded URLs are cleared, so a test sees only the ones its own steps open.
    UrlRecorder::Clear();
}

void CloudGuiTest::TearDown()
{
    // If SetUp stopped early, the service may be missing or not started, and then no logout is
    // sent.
    if (Service() != nullptr && m_oService.IsStarted()) {
        Service()->NimbraLogout();
    }
    VSIM_ClearFaults();
    GuiTest::TearDown();
}

QStringList CloudGuiTest::Texts()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        texts << QStringLiteral("%1:%2").arg(msg.kind).arg(msg.text);
    }
    return texts;
}

void CloudGuiTest::ClearMessages()
{
    // Each OnTimeout call is expected to take a message off, and the loop runs until none is left.
    while (!PopMessages().isEmpty()) {
        PopInfo::GetInstance()->OnTimeout();
    }
}

void CloudGuiTest::Settle()
{
    // Twice round the queue: the relay's delivery, then the page's own queued reload.
    for (int round = 0; round < 3; ++round) {
        DrainEvents();
    }
}

void CloudGuiTest::ClickCaption(QWidget* dialog, const QString& caption)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // Only a visible button counts, so a hidden button with the same caption is skipped, and
        // the first match is clicked.
        if (button->text() == caption && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    // ADD_FAILURE does not stop the test: the caller goes on as if nothing had been clicked.
    ADD_FAILURE() << "no button " << caption.toStdString();
}

QString CloudGuiTest::ErrText(int code)
{
    return TxtErrCode::GetInstance()->GetText(code);
}

QImage CloudGuiTest::Grab(QWidget* window, const QString& name)
{
    // Waiting for the window to be exposed and then draining the events lets the layout finish
    // before the image is taken.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    DrainEvents();
    return GrabShipped(window, name);
}

int CloudGuiTest::LogInCloud() const
{
    return Service()->NimbraLogin(kCloudUser, kCloudPassword);
}

void CloudGuiTest::Remember(const QString& user, const QString& password, bool remember)
{
    CloudLoginStore::Login login;
    login.user = user;
    login.password = password;
    login.remember = remember;
    ASSERT_EQ(CloudLoginStore::Save(login), CloudLoginStore::kOk);
}

CDeviceBean CloudGuiTest::ByRegCode(const std::string& regCode) const
{
    std::list<CDeviceBean> own;
    std::list<CDeviceBean> shared;
    Service()->DevGetCloudDeviceList(own, shared);
    // splice moves the shared devices onto the end of the own list, so own devices are matched
    // first when a register code appears in both.
    own.splice(own.end(), shared);
    for (const CDeviceBean& device : own) {
        if (device.m_strRegCode == regCode) {
            return device;
        }
    }
    CDeviceBean none;
    // An id of -1 marks "not found" for callers that compare ids.
    none.m_nDevId = -1;
    return none;
}

QJsonArray CloudGuiTest::Posts(const QString& type)
{
    QJsonArray posts;
    for (const QJsonValue value : m_oCloud.Journal()) {
        const QJsonObject request = value.toObject();
        // A body that is not JSON parses to an empty object, so its "t" is empty and matches no
        // type.
        const QJsonObject body = QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
        if (request.value("method").toString() == "POST" && body.value("t").toString() == type) {
            posts.append(body);
        }
    }
    return posts;
}

QJsonObject CloudGuiTest::StandInDevice(const QString& name)
{
    for (const QJsonValue device : m_oCloud.Command({{"op", "state"}}).value("devices").toArray()) {
        if (device.toObject().value("name").toString() == name) {
            return device.toObject();
        }
    }
    return QJsonObject();
}
