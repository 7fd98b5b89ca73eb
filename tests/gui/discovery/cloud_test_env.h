#pragma once

// The cloud pages against the real service, the device stand-in and the cloud stand-in: the
// account "demo" owns two devices (one on line through the stand-in's camera), "other" shares
// three with it, and one more waits to be registered.

#include "gui/common/pop_msg.h"
#include "support/vym_cloud_standin.h"
#include "support/vym_gui_env.h"

#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <ostream>
#include <string>

class CDeviceBean;

// Failure messages show texts, not their code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

constexpr const char* kCloudUser = "demo";
constexpr const char* kCloudPassword = "pw-cloud";
constexpr const char* kOnlineRegCode = "RC81";   // "Porch", on line
constexpr const char* kOfflineRegCode = "RC82";  // "Shed", listed off line
constexpr const char* kFreeRegCode = "RC83";     // nobody's yet

class CloudGuiTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // "kind:text" of every message the pop-up holds, oldest first; and dropping them.
    static QStringList Texts();
    static void ClearMessages();
    // What the relay and the page queued behind what is posted now has been delivered.
    static void Settle();
    static void ClickCaption(QWidget* dialog, const QString& caption);
    static QString ErrText(int code);
    // The window once shown and laid out, with the shipped look, saved as screenshots/<name>.png.
    static QImage Grab(QWidget* window, const QString& name);

    // The account logged in through the service, or the remembered login written for the page.
    int LogInCloud() const;
    static void Remember(const QString& user, const QString& password, bool remember);
    // The service's cloud device with that register code; id -1 when there is none.
    CDeviceBean ByRegCode(const std::string& regCode) const;
    // The requests of the cloud stand-in since the last clear whose body holds "t": type.
    QJsonArray Posts(const QString& type);
    QJsonObject StandInDevice(const QString& name);

    CCloudStandIn m_oCloud;
    QFrame m_oFrame;
};
