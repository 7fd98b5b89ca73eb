#pragma once

#include "support/vym_gui_env.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <ostream>
#include <string>

// Readable texts in the failure reports.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The group tab's fixture: the pop-up messages collected (no one logged in yet), stand-in devices and
// groups made through the facade.
class GroupTabTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A group through the service; its id, -1 when refused.
    int AddGroup(const std::string& name);
    // A stand-in device through the service, waited for until online and its login over when asked;
    // its id or -1.
    int AddDevice(const std::string& name, const std::string& address, int type, bool waitOnline = true);
    // The on-line device itself into the group, by its code; the service's result.
    int ImportDevice(int groupId, int deviceId);
    // The names of the group's members as the service lists them.
    QStringList MemberNames(int groupId) const;
    bool HasGroup(int groupId) const;

    // "kind:text" of every message the pop-up holds, oldest first.
    static QStringList Texts() { return PopTexts(); }
    static QString ErrText(int code);
    // Clicks the visible push button showing this caption.
    static void ClickCaption(QWidget* window, const QString& caption);
    // An answer for the name dialog: types the name into its cleared field and confirms.
    static std::function<void(QWidget*)> TypeName(const QString& name);
    // Runs call; a modal dialog it opens is rejected at once. True when none opened.
    static bool OpensNoDialog(const std::function<void()>& call);
    // An answer for a question: presses "Yes" or "No".
    static std::function<void(QWidget*)> Answer(bool yes);

    QWidget m_frame;
};
