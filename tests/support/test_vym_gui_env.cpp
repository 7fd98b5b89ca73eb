// The GUI fixture itself: what every GUI test relies on.
#include "support/vym_gui_env.h"
#include "support/vym_text_fit.h"

#include "api/api_service.h"
#include "gui/common/drag_seam.h"
#include "gui/common/pop_info.h"
#include "records/api_data_config.h"
#include "vodrel_sim.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDialog>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string SessionUser(CServiceManager* service)
{
    std::string name;
    service->SessionGetCurrentUsername(name);
    return name;
}

CCustomizedInfo Product(CServiceManager* service)
{
    CCustomizedInfo info;
    EXPECT_EQ(service->GetSysConfig(900, &info), 0);
    return info;
}

}  // namespace

TEST_F(GuiTest, StartsLoggedOutWithItsSimulationAndLogsIntoItsOwnFolder)
{
    EXPECT_EQ(SessionUser(Service()), "");
    EXPECT_EQ(qgetenv("VYM_ADMIN_PASSWORD").toStdString(), AdminPassword());
    EXPECT_NE(AdminPassword(), "admin");

    char text[4096] = {};
    VSIM_GetConfigText(text, sizeof(text));
    EXPECT_NE(std::string(text).find("127.0.30.1"), std::string::npos);

    EXPECT_NE(LoginAs("admin", AdminPassword() + "x"), 0);
    EXPECT_EQ(SessionUser(Service()), "");
    ASSERT_EQ(LoginAdmin(), 0);
    EXPECT_EQ(SessionUser(Service()), "admin");
    // Relogin over a logged-in user does not wait.
    ASSERT_EQ(LoginAdmin(), 0);
    EXPECT_TRUE(WaitUntil([this] { return ReadFileBytes(AppPath("log/VYM00.log")).contains("login success"); }));
}

TEST_F(GuiTest, AddedOperatorHoldsExactlyItsRights)
{
    ASSERT_EQ(AddOperator("op", "op-pass-1", {100, 201}), 0);
    EXPECT_EQ(SessionUser(Service()), "");
    EXPECT_NE(AddOperator("op", "again", {100}), 0);  // the name is taken

    ASSERT_EQ(LoginAs("op", "op-pass-1"), 0);
    const struct {
        int right;
        int held;
    } cases[] = {{100, 1}, {201, 1}, {1101, 0}, {300, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Service()->SessionQueryUserPermission(c.right, static_cast<unsigned long long>(-1)), c.held)
            << c.right;
    }
}

TEST_F(GuiTest, AnswersModalDialogsInTurnNestedOnesToo)
{
    QDialog outer;
    QDialog inner;
    AnswerNextModal([&inner](QWidget* dialog) { static_cast<QDialog*>(dialog)->done(inner.exec() + 1); });
    AnswerNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->done(3); });
    EXPECT_EQ(outer.exec(), 4);
    EXPECT_FALSE(outer.isVisible());

    // The same dialog shown again is the next one to answer.
    for (int result : {5, 6}) {
        AnswerNextModal([result](QWidget* dialog) { static_cast<QDialog*>(dialog)->done(result); });
        EXPECT_EQ(outer.exec(), result);
    }
}

TEST_F(GuiTest, ProductAndLanguageFilesReachTheServiceAfterARelease)
{
    const CCustomizedInfo shipped = Product(Service());
    EXPECT_EQ(shipped.m_oLanguageMap, (std::map<std::string, std::string>{{"Eng", "English"}}));

    SetProduct({{"station", "Test Station"}, {"homepage", "http://127.0.0.1/"}});
    CCustomizedInfo changed = Product(Service());
    EXPECT_EQ(changed.m_strStation, "Test Station");
    EXPECT_EQ(changed.m_strHomepage, "http://127.0.0.1/");
    EXPECT_EQ(changed.m_strManager, shipped.m_strManager);
    EXPECT_EQ(changed.m_strDefLang, shipped.m_strDefLang);

    SetLanguages({{"Deu", "Deutsch"}, {"Eng", "English"}});
    EXPECT_EQ(Product(Service()).m_oLanguageMap,
              (std::map<std::string, std::string>{{"Deu", "Deutsch"}, {"Eng", "English"}}));
    SetLanguages({{"Deu", "Deutsch"}});
    EXPECT_EQ(Product(Service()).m_oLanguageMap, (std::map<std::string, std::string>{{"Deu", "Deutsch"}}));
}

TEST_F(GuiTest, DesktopLinksAreRecordedNotOpened)
{
    const QList<QUrl> urls = {QUrl::fromLocalFile(AppPath("log")), QUrl(QStringLiteral("http://127.0.0.1/help")),
                              QUrl(QStringLiteral("https://localhost/manual"))};
    for (const QUrl& url : urls) {
        EXPECT_TRUE(QDesktopServices::openUrl(url)) << qPrintable(url.toString());
    }
    EXPECT_EQ(UrlRecorder::Opened(), urls);
}

TEST_F(GuiTest, PoppedUpMessagesStayUntilTheTestMovesOn)
{
    QWidget frame;
    PopInfo* pop = RegisterPopInfo(&frame);
    ASSERT_EQ(pop->AddMsg(PopMsg(1, QStringLiteral("first"), "", -1)), PopInfo::kOk);
    ASSERT_EQ(pop->AddMsg(PopMsg(1, QStringLiteral("second"), "", -1)), PopInfo::kOk);
    QTimer* timer = pop->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), PopInfo::kDisplayMs);

    // The end of a period, as the event loop delivers it, moves nothing on.
    QTimerEvent periodEnd(timer->timerId());
    QCoreApplication::sendEvent(timer, &periodEnd);
    EXPECT_EQ(PopMessages().size(), 2);
    pop->OnTimeout();
    ASSERT_EQ(PopMessages().size(), 1);
    EXPECT_EQ(PopMessages()[0].text, QStringLiteral("second"));
}

namespace {

// Takes drops whose data carry the int property "type" 1002.
class DropTarget : public QWidget
{
public:
    DropTarget() { setAcceptDrops(true); }

    int dropped = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->property("type").toInt() == 1002) {
            event->acceptProposedAction();
        }
    }
    void dropEvent(QDropEvent* event) override
    {
        ++dropped;
        event->acceptProposedAction();
    }
};

}  // namespace

TEST_F(GuiTest, DragsRunThroughTheSeamAndDropWhereTheTestSays)
{
    DropTarget target;
    int seen = 0;
    InterceptDrags([&](QDrag* drag) {
        ++seen;
        return DropOn(&target, drag, QPoint(5, 5));
    });
    for (int type : {1002, 1001}) {
        auto* drag = new QDrag(&target);
        auto* data = new QMimeData;
        data->setProperty("type", type);
        drag->setMimeData(data);
        const Qt::DropAction done = DragSeam::Exec(drag, Qt::MoveAction, Qt::MoveAction);
        EXPECT_EQ(done, type == 1002 ? Qt::MoveAction : Qt::IgnoreAction) << type;
    }
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(target.dropped, 1);
}

TEST_F(GuiTest, FitCheckNamesEachCutTextAndPassesWhatFits)
{
    UseShippedLook();
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Acknowledged By"));
    auto* check = new QCheckBox(QStringLiteral("Alarm Type"));
    auto* wrapped = new QLabel(QStringLiteral("The new settings take effect after the program starts again."));
    wrapped->setWordWrap(true);
    auto* date = new QDateTimeEdit(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)));
    auto* edit = new QLineEdit(QStringLiteral("28000"));
    auto* table = new QTableWidget(1, 2);
    table->setHorizontalHeaderLabels({QStringLiteral("Alarm Output"), QStringLiteral("Id")});
    const struct {
        QWidget* widget;
        const char* name;
        std::function<void()> cut;
    } cases[] = {
        {label, "label", [label] { label->setFixedWidth(label->minimumSizeHint().width() - 8); }},
        {check, "check", [check] { check->setFixedHeight(10); }},
        {wrapped, "wrapped", [wrapped] { wrapped->setFixedSize(160, wrapped->fontMetrics().height()); }},
        {date, "date", [date] { date->setFixedHeight(date->minimumSizeHint().height() - 3); }},
        {edit, "edit", [edit] { edit->setFixedHeight(edit->fontMetrics().height() - 2); }},
        {table, "table", [table] { table->horizontalHeader()->resizeSection(0, 30); }},
    };
    for (const auto& c : cases) {
        c.widget->setObjectName(QString::fromLatin1(c.name));
        layout->addWidget(c.widget);
    }
    table->resizeColumnsToContents();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(TextFitFaults(&window).join(QStringLiteral("; ")).toStdString(), "");

    QStringList allowed;
    for (const auto& c : cases) {
        c.cut();
        QApplication::processEvents();
        const QStringList faults = TextFitFaults(&window, allowed);
        ASSERT_EQ(faults.size(), 1) << c.name << ": " << faults.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(faults[0].contains(QStringLiteral(" %1 ").arg(QString::fromLatin1(c.name))) ||
                    faults[0].contains(QStringLiteral(" of %1:").arg(QString::fromLatin1(c.name))))
            << faults[0].toStdString();
        allowed << QString::fromLatin1(c.name);
        EXPECT_EQ(TextFitFaults(&window, allowed).join(QStringLiteral("; ")).toStdString(), "") << c.name;
    }
}
