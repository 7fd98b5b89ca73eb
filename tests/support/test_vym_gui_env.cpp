// The GUI fixture itself: what every GUI test relies on.
#include "support/vym_gui_env.h"
#include "support/vym_text_fit.h"

#include "api/api_service.h"
#include "gui/common/drag_seam.h"
#include "gui/common/pop_info.h"
#include "records/api_data_config.h"
#include "vodrel_sim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDialog>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QImage>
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

// An empty name means no one is logged in, which is how the tests detect the logged-out state.
std::string SessionUser(CServiceManager* service)
{
    std::string name;
    service->SessionGetCurrentUsername(name);
    return name;
}

// Reads configuration 900 into CCustomizedInfo. A non-zero return fails the calling test but still
// returns the info as it is.
CCustomizedInfo Product(CServiceManager* service)
{
    CCustomizedInfo info;
    EXPECT_EQ(service->GetSysConfig(900, &info), 0);
    return info;
}

// How many pixel rows of the window's picture change between the text and a blank one: the rows of
// the text's ink the window shows.
int ShownInkRows(QWidget* window, const std::function<void(const QString&)>& show, const QString& text)
{
    // A single space first, so both grabs share the same widget state and differ only by the
    // text's ink. first is the top row with any changed pixel and last is the bottom one. Example:
    // if rows 5 through 17 change, the result is 13. A row stops being scanned at its first
    // changed pixel because it already counts.
    show(QStringLiteral(" "));
    const QImage blank = window->grab().toImage();
    show(text);
    const QImage inked = window->grab().toImage();
    int first = -1;
    int last = -1;
    for (int y = 0; y < inked.height(); ++y) {
        for (int x = 0; x < inked.width(); ++x) {
            if (inked.pixel(x, y) != blank.pixel(x, y)) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    // 0 when no pixel changed, meaning no ink is shown.
    return first < 0 ? 0 : last - first + 1;
}

}  // namespace

// The fixture's admin password comes from VYM_ADMIN_PASSWORD and is not "admin". Its simulation
// configuration names 127.0.30.1. A wrong password leaves the session logged out, and a successful
// login is written to the log under the process's own program folder.
TEST_F(GuiTest, StartsLoggedOutWithItsSimulationAndLogsIntoItsOwnFolder)
{
    EXPECT_EQ(SessionUser(Service()), "");
    EXPECT_EQ(qgetenv("VYM_ADMIN_PASSWORD").toStdString(), AdminPassword());
    EXPECT_NE(AdminPassword(), "admin");

    // Zeroed so the text stays terminated even if the configuration fills less than the buffer.
    char text[4096] = {};
    VSIM_GetConfigText(text, sizeof(text));
    EXPECT_NE(std::string(text).find("127.0.30.1"), std::string::npos);

    // The admin password with one extra character must be refused.
    EXPECT_NE(LoginAs("admin", AdminPassword() + "x"), 0);
    EXPECT_EQ(SessionUser(Service()), "");
    ASSERT_EQ(LoginAdmin(), 0);
    EXPECT_EQ(SessionUser(Service()), "admin");
    // Relogin over a logged-in user does not wait.
    ASSERT_EQ(LoginAdmin(), 0);
    // The log is read through AppPath, so the line must land in the fixture's own folder.
    EXPECT_TRUE(WaitUntil([this] { return ReadFileBytes(AppPath("log/VYM00.log")).contains("login success"); }));
}

// AddOperator leaves no one logged in and refuses a name already taken. The operator then holds
// exactly rights 100 and 201 and no others.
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
        // The second argument is -1 cast to unsigned 64-bit, so every bit is set.
        EXPECT_EQ(Service()->SessionQueryUserPermission(c.right, static_cast<unsigned long long>(-1)), c.held)
            << c.right;
    }
}

// Answers are used in queue order. The outer exec takes the first, which runs inner.exec(). The
// inner dialog takes the second and ends with 3, so the outer ends with 3 + 1 = 4.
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
        // Each showing of the same dialog takes the next queued answer: first 5, then 6.
        AnswerNextModal([result](QWidget* dialog) { static_cast<QDialog*>(dialog)->done(result); });
        EXPECT_EQ(outer.exec(), result);
    }
}

// The shipped configuration lists only English. SetProduct changes only the keys it names.
// SetLanguages replaces the whole language map, so after the second call English is gone.
TEST_F(GuiTest, ProductAndLanguageFilesReachTheServiceAfterARelease)
{
    const CCustomizedInfo shipped = Product(Service());
    EXPECT_EQ(shipped.m_oLanguageMap, (std::map<std::string, std::string>{{"Eng", "English"}}));

    SetProduct({{"station", "Test Station"}, {"homepage", "http://127.0.0.1/"}});
    CCustomizedInfo changed = Product(Service());
    EXPECT_EQ(changed.m_strStation, "Test Station");
    EXPECT_EQ(changed.m_strHomepage, "http://127.0.0.1/");
    // Keys not passed to SetProduct keep their shipped values.
    EXPECT_EQ(changed.m_strManager, shipped.m_strManager);
    EXPECT_EQ(changed.m_strDefLang, shipped.m_strDefLang);

    SetLanguages({{"Deu", "Deutsch"}, {"Eng", "English"}});
    EXPECT_EQ(Product(Service()).m_oLanguageMap,
              (std::map<std::string, std::string>{{"Deu", "Deutsch"}, {"Eng", "English"}}));
    SetLanguages({{"Deu", "Deutsch"}});
    EXPECT_EQ(Product(Service()).m_oLanguageMap, (std::map<std::string, std::string>{{"Deu", "Deutsch"}}));
}

// openUrl reports success for a local folder, http and https, but only records each URL. Opened
// returns them in the order they were asked for.
TEST_F(GuiTest, DesktopLinksAreRecordedNotOpened)
{
    const QList<QUrl> urls = {QUrl::fromLocalFile(AppPath("log")), QUrl(QStringLiteral("http://127.0.0.1/help")),
                              QUrl(QStringLiteral("https://localhost/manual"))};
    for (const QUrl& url : urls) {
        EXPECT_TRUE(QDesktopServices::openUrl(url)) << qPrintable(url.toString());
    }
    EXPECT_EQ(UrlRecorder::Opened(), urls);
}

// Two queued messages, with the timer running at kDisplayMs. Only an explicit OnTimeout moves the
// queue on, so the test controls when a message goes.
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
    // sendEvent delivers the timer event at once, as a real period end would arrive.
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
    // Drops must be enabled for drag-enter events to reach this widget at all.
    DropTarget() { setAcceptDrops(true); }

    int dropped = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Any other type is left unaccepted, so no drop event follows for it.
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

// Every DragSeam::Exec goes to the intercept callback instead of a real drag loop. Type 1002 is
// dropped on the target and reports MoveAction. Type 1001 is refused on enter and reports
// IgnoreAction, so both drags are seen but only one lands.
TEST_F(GuiTest, DragsRunThroughTheSeamAndDropWhereTheTestSays)
{
    DropTarget target;
    int seen = 0;
    InterceptDrags([&](QDrag* drag) {
        ++seen;
        return DropOn(&target, drag, QPoint(5, 5));
    });
    for (int type : {1002, 1001}) {
        // Parented to the target, so the drag is freed along with it.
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

// With every widget at its natural size, TextFitFaults reports nothing. Each cut then makes
// exactly one fault naming the cut widget, and adding that name to allowed silences it. allowed
// grows as the loop goes, so earlier cuts stay excused while the next one is checked.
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
    // Columns sized to their contents before showing, so the header starts out fitting.
    table->resizeColumnsToContents();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(TextFitFaults(&window).join(QStringLiteral("; ")).toStdString(), "");

    QStringList allowed;
    for (const auto& c : cases) {
        c.cut();
        // Lets the new fixed size take effect before the check grabs the layout.
        QApplication::processEvents();
        const QStringList faults = TextFitFaults(&window, allowed);
        ASSERT_EQ(faults.size(), 1) << c.name << ": " << faults.join(QStringLiteral("; ")).toStdString();
        // A fault names its widget either as " name " or as " of name:", depending on which part
        // of it is cut.
        EXPECT_TRUE(faults[0].contains(QStringLiteral(" %1 ").arg(QString::fromLatin1(c.name))) ||
                    faults[0].contains(QStringLiteral(" of %1:").arg(QString::fromLatin1(c.name))))
            << faults[0].toStdString();
        allowed << QString::fromLatin1(c.name);
        EXPECT_EQ(TextFitFaults(&window, allowed).join(QStringLiteral("; ")).toStdString(), "") << c.name;
    }
}

TEST_F(GuiTest, FitCheckReportsATextFieldExactlyWhenItsPictureCutsATypedText)
{
    UseShippedLook();
    // Capitals, a ring above them and the deepest descenders.
    const QString typed = QStringLiteral("\u00c5Xgjpqy_");
    // The full ink height of the typed text in the application font. A field showing fewer rows
    // than this cuts the text.
    const int inkRows = QFontMetrics(QApplication::font()).tightBoundingRect(typed).height();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    auto* padded = new QLineEdit;
    // Borders and padding vary from field to field, so the check must work out each field's text
    // area from how it is painted rather than from one fixed margin.
    padded->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #b5bdc8; padding: 1px 4px; }"));
    auto* top = new QLineEdit;
    top->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* bottom = new QLineEdit;
    bottom->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    auto* combo = new QComboBox;
    combo->addItem(typed);
    auto* boxed = new QComboBox;
    boxed->setStyleSheet(QStringLiteral("QComboBox { border: 1px solid #b5bdc8; padding-left: 4px; }"));
    boxed->addItem(typed);
    auto* date = new QDateTimeEdit;
    date->setStyleSheet(QStringLiteral("QDateTimeEdit { border: 1px solid #c4cad3; padding: 0px 4px; }"));
    // The date edit's inner line edit receives the typed text, since the date edit itself only
    // holds dates.
    auto* dateText = date->findChild<QLineEdit*>();
    const struct {
        QWidget* widget;
        const char* name;
        std::function<void(const QString&)> show;
    } fields[] = {
        {edit, "edit", [edit](const QString& text) { edit->setText(text); }},
        {padded, "padded", [padded](const QString& text) { padded->setText(text); }},
        {top, "top", [top](const QString& text) { top->setText(text); }},
        {bottom, "bottom", [bottom](const QString& text) { bottom->setText(text); }},
        {combo, "combo", [combo](const QString& text) { combo->setItemText(0, text); }},
        {boxed, "boxed", [boxed](const QString& text) { boxed->setItemText(0, text); }},
        {date, "date", [dateText](const QString& text) { dateText->setText(text); }},
    };
    for (const auto& f : fields) {
        f.widget->setObjectName(QString::fromLatin1(f.name));
        // No focus: a text cursor would change the picture too.
        f.widget->setFocusPolicy(Qt::NoFocus);
        // A fixed width of 240 keeps the whole text on screen, so only height can cut it.
        f.widget->setFixedWidth(240);
        layout->addWidget(f.widget);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // For every height from 16 to 30 px, a field must be reported exactly when its grabbed picture
    // shows fewer ink rows than the text has.
    for (int height = 16; height <= 30; ++height) {
        for (const auto& f : fields) {
            f.widget->setFixedHeight(height);
        }
        QApplication::processEvents();
        // Faults are gathered once per height, before ShownInkRows changes the texts for its
        // grabs.
        const QStringList faults = TextFitFaults(&window);
        for (const auto& f : fields) {
            const int shown = ShownInkRows(f.widget, f.show, typed);
            // The date edit is the only spin box here.
            if (qobject_cast<QAbstractSpinBox*>(f.widget) != nullptr &&
                f.widget->height() < f.widget->minimumSizeHint().height()) {
                continue;  // reported for its size hint whatever its text shows
            }
            // A field counts as reported only when exactly one fault names it.
            const bool reported = faults.filter(QStringLiteral(" %1 ").arg(QString::fromLatin1(f.name))).size() == 1;
            EXPECT_EQ(reported, shown < inkRows)
                << f.name << " " << height << " px high shows " << shown << " of " << inkRows
                << " rows: " << faults.join(QStringLiteral("; ")).toStdString();
        }
        // A line edit as the login dialog has its fields, and one high enough for its text.
        if (height == 20 || height == 24) {
            // The plain edit must be reported at 20 px and must pass at 24 px.
            EXPECT_EQ(faults.filter(QStringLiteral(" edit ")).size(), height == 20 ? 1 : 0) << height;
        }
    }
}
