/*
 * Implements the settings fixture declared in the header. SetUp attaches the pop-up message queue
 * to m_frame and logs in as administrator, and TearDown clears every chooser and sound-player seam
 * before the base clean-up. The helpers between them read back what a test caused: queued message
 * texts, operation-log rows for one code, and a configuration record flattened to a text line.
 * Other helpers answer the next modal question and look up page widgets by their position among
 * widgets of the same type.
 */
#include "gui/settings/settings_test_env.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/settings/sys_config_page.h"
#include "records/api_data_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sstream>

void SettingsTest::SetUp()
{
    GuiTest::SetUp();
    RegisterPopInfo(&m_frame);
    // An ASSERT in SetUp ends SetUp at once, so a failed login stops the test before its body
    // runs.
    ASSERT_EQ(LoginAdmin(), 0);
}

void SettingsTest::TearDown()
{
    // Each seam is set back to nullptr before GuiTest::TearDown, so a chooser set by one test
    // cannot answer for the next one.
    SysConfigSeams::SetFolderChooser(nullptr);
    SysConfigSeams::SetOpenFileChooser(nullptr);
    SysConfigSeams::SetOpenFilesChooser(nullptr);
    SysConfigSeams::SetSaveFileChooser(nullptr);
    SysConfigSeams::SetSoundPlayer(nullptr);
    GuiTest::TearDown();
}

QStringList SettingsTest::TakeMessages()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        texts.append(msg.text);
    }
    // The texts are copied out of PopMessages() first, and only then is the pop-up hidden.
    PopInfo::GetInstance()->hide();
    return texts;
}

unsigned SettingsTest::CountLogRows(int messageCode)
{
    unsigned count = 0;
    // For code 108 the filter reads "fl_log_str = 108".
    const std::string condition = "fl_log_str = " + std::to_string(messageCode);
    // EXPECT rather than ASSERT: a failed query is logged, and the count, which starts at 0, is
    // still returned.
    EXPECT_EQ(Service()->LogQueryElement(condition.c_str(), &count), 0);
    return count;
}

std::string SettingsTest::Snapshot(int id)
{
    std::ostringstream out;
    // Fields are joined with '|'. For example, id 102 with keep times 3 and 2 gives "3|2". Tests
    // compare whole lines or a prefix.
    switch (id) {
        case 0: {
            CVideoParam r;
            Service()->GetSysConfig(id, &r);
            out << r.m_nFluency << '|' << r.m_nRenderMode << '|' << r.m_nVideoProto << '|' << r.m_nStartIva;
            break;
        }
        case 1: {
            CAudioParam r;
            Service()->GetSysConfig(id, &r);
            out << r.m_nEncodeFmt << '|' << r.m_nSampleRate;
            break;
        }
        case 2: {
            CSnapshotParam r;
            Service()->GetSysConfig(id, &r);
            out << r.m_nSnapFmt << '|' << r.m_strSnapPath;
            break;
        }
        case 3: {
            CRecordParam r;
            Service()->GetSysConfig(id, &r);
            out << r.m_nRecordFmt << '|' << r.m_nDownloadFmt << '|' << r.m_strRecordPath << '|' << r.m_strDownloadPath;
            break;
        }
        case 100: {
            CStartupParam r;
            Service()->GetSysConfig(id, &r);
            out << r.m_nAutoLogin << '|' << r.m_nRememberPassword << '|' << r.m_strLoginUser << '|'
                << r.m_strLoginPassword;
            break;
        }
        case 102: {
            CLogParam r;
            Service()->GetSysConfig(id, &r);
            out << r.m_nOpLogKeepTime << '|' << r.m_nAlarmKeepTime;
            break;
        }
        case 200: {
            CAlarmParam r;
            Service()->GetSysConfig(id, &r);
            out << r.m_nOpenAlarm << '|' << r.m_nAlarmDuration << '|' << r.m_nAlarmRecordDur << '|'
                << r.m_strAlarmSoundFile << '|' << r.m_strAlarmInputFile << '|' << r.m_strDeviceOffLineFile << '|'
                << r.m_strMaskDetectFile << '|' << r.m_strMotionDetectFile << '|' << r.m_strOtherAlarmFile;
            break;
        }
        case 201: {
            CServiceParam r;
            Service()->GetSysConfig(id, &r);
            out << r.m_nAutoSyncTime << '|' << r.m_nSyncTime;
            break;
        }
        case 300: {
            std::string path;
            Service()->GetSysConfig(id, &path);
            out << path;
            break;
        }
        default:
            // An unknown id fails the test and returns an empty string.
            ADD_FAILURE() << "no snapshot for " << id;
    }
    return out.str();
}

void SettingsTest::AnswerQuestion(bool yes)
{
    AnswerNextModal([yes](QWidget* box) {
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            // Only a visible button whose text is exactly "Yes" or "No" counts.
            if (button->isVisible() && button->text() == (yes ? QStringLiteral("Yes") : QStringLiteral("No"))) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no answer button";
    });
}

namespace {
template <class W>
W* Nth(QWidget* page, int n)
{
    const QList<W*> all = page->findChildren<W*>();
    // n counts from 0 in findChildren order. An index past the end fails the test and returns
    // nullptr.
    if (n >= all.size()) {
        ADD_FAILURE() << "no widget " << n;
        return nullptr;
    }
    return all.at(n);
}
}  // namespace

QComboBox* SettingsTest::Combo(QWidget* page, int n)
{
    return Nth<QComboBox>(page, n);
}

QCheckBox* SettingsTest::Check(QWidget* page, int n)
{
    return Nth<QCheckBox>(page, n);
}

QLineEdit* SettingsTest::Edit(QWidget* page, int n)
{
    return Nth<QLineEdit>(page, n);
}

QPushButton* SettingsTest::ButtonText(QWidget* page, const QString& text, int n)
{
    int seen = 0;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        // seen goes up only on a text match, so n = 1 returns the second button with that text.
        if (button->text() == text && seen++ == n) {
            return button;
        }
    }
    ADD_FAILURE() << "no button " << qPrintable(text);
    return nullptr;
}

void SettingsTest::Pick(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices. The
    // emit makes slots connected to activated run as they would for the operator.
    Q_EMIT box->activated(index);
}
