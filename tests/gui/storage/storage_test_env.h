#pragma once

#include "records/api_data_device.h"
#include "support/vym_gui_env.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <ostream>
#include <string>

class QPushButton;

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}

// A disk as the storage device lists it, sizes in GB.
CDiskBean MakeDisk(const std::string& name, int total, int freeSpace, int allocated);

// The storage pages' fixture: the stand-in also simulates storage devices on port 28000 (127.0.40.1
// to .9; .3 never online) and media servers on port 29000 (127.0.50.1 to .5), each with the account
// admin / sim-pass; the pop-up messages are collected. Nobody is logged in until a test does so.
class StorageTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr int kStoragePort = 28000;
    static constexpr int kMediaPort = 29000;

    // A storage device (type 16) or media server (type 64) with the stand-in's account, added
    // through the service; its id, -1 when the service refused. waitOnline waits for its login.
    int AddStorage(const std::string& name, const std::string& address, bool waitOnline = true);
    int AddMedia(const std::string& name, const std::string& address, bool waitOnline = true);

    // The texts of the pop-up messages so far as "<kind>:<text>", oldest first (ClearMessages drops them).
    static QStringList Messages() { return PopTexts(); }
    static QString ErrText(int code);
    // Leaves exactly these device ids checked in a device page's table.
    template <class Page>
    static void CheckOnly(Page& page, const QList<int>& ids)
    {
        page.GetModel()->Checked().Clear();
        for (const int id : ids) {
            page.GetModel()->Checked().Check(id);
        }
    }
    static QPushButton* Button(QWidget* parent, const QString& objectOrText);
    // Clicks the enabled button showing this caption; fails the test when there is none.
    static void ClickCaption(QWidget* dialog, const QString& caption);

    QWidget m_oMain;

private:
    int AddOnline(int type, const std::string& name, const std::string& address, int port, bool waitOnline);
};
