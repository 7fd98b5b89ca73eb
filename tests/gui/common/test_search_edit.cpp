/*
 * Checks the search box: a SearchEdit holding a SearchEditBox and a reset button, which shows the
 * italic hint "Enter Keywords" while it is empty and unfocused and reports the operator's text
 * through input_changed. The fixture puts a second line edit beside it to take the focus away, and
 * a QSignalSpy records each report. Every step clears the spy first, so its expected reports count
 * only from the step before. A second test loads the shipped style sheet and checks the object
 * names and sizes it relies on.
 */
#include "gui/common/search_edit.h"
#include "gui/common/search_edit_box.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class SearchEditTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        auto* layout = new QHBoxLayout(&m_oWindow);
        m_pSearch = new SearchEdit(&m_oWindow);
        m_pOther = new QLineEdit(&m_oWindow);
        layout->addWidget(m_pSearch);
        layout->addWidget(m_pOther);
        // The focus goes to the other edit so that the box starts out showing the hint.
        m_pOther->setFocus();  // the box starts unfocused
        m_pSpy = std::make_unique<QSignalSpy>(m_pSearch, &SearchEdit::input_changed);
        m_oWindow.show();
        // The window must be active for setFocus calls to take effect and deliver focus events to
        // the box.
        QApplication::setActiveWindow(&m_oWindow);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_oWindow));
    }

    // Gives the first argument of each recorded input_changed emission, in order.
    QStringList Reports() const
    {
        QStringList texts;
        for (const QList<QVariant>& report : *m_pSpy) {
            texts << report.at(0).toString();
        }
        return texts;
    }

    QWidget m_oWindow;
    SearchEdit* m_pSearch = nullptr;
    QLineEdit* m_pOther = nullptr;
    std::unique_ptr<QSignalSpy> m_pSpy;
};

TEST_F(SearchEditTest, ReportsWhatIsTypedAndNeverTheHint)
{
    SearchEditBox* box = m_pSearch->GetEditBox();
    QPushButton* reset = m_pSearch->findChild<QPushButton*>(QStringLiteral("ResetBtn"));
    ASSERT_NE(reset, nullptr);
    const QString hint = QStringLiteral("Enter Keywords");
    const auto type = [box](const char* keys) { QTest::keyClicks(box, QString::fromLatin1(keys)); };
    const auto backspaces = [box](int count) {
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(box, Qt::Key_Backspace);
        }
    };

    // Focusing an empty box reports the empty text once and removes the hint. Leaving with text
    // reports nothing. Leaving empty reports the empty text and brings the hint back. Reset while
    // the hint shows reports nothing; Reset while focused reports the empty text and shows no hint
    // until the box loses focus.
    const struct {
        const char* step;
        std::function<void()> act;
        QStringList reported;  // since the step before
        bool hintShown;
        QString text;
    } steps[] = {
        {"built", [] {}, {}, true, hint},
        {"focus in", [box] { box->setFocus(Qt::MouseFocusReason); }, {QString()}, false, QString()},
        {"a, b, c", [&] { type("abc"); }, {"a", "ab", "abc"}, false, QStringLiteral("abc")},
        {"focus out with text", [this] { m_pOther->setFocus(); }, {}, false, QStringLiteral("abc")},
        {"focus in with text", [box] { box->setFocus(Qt::MouseFocusReason); }, {}, false, QStringLiteral("abc")},
        {"emptied", [&] { backspaces(3); }, {"ab", "a", QString()}, false, QString()},
        {"focus out empty", [this] { m_pOther->setFocus(); }, {QString()}, true, hint},
        {"typed again",
         [&] {
             box->setFocus(Qt::MouseFocusReason);
             type("x");
         },
         {QString(), "x"},
         false,
         QStringLiteral("x")},
        {"reset button", [reset] { QTest::mouseClick(reset, Qt::LeftButton); }, {QString()}, true, hint},
        {"Reset while the hint shows", [this] { m_pSearch->Reset(); }, {}, true, hint},
        {"typed once more",
         [&] {
             box->setFocus(Qt::MouseFocusReason);
             type("y");
         },
         {QString(), "y"},
         false,
         QStringLiteral("y")},
        // A reset while the operator types empties the box for input; the hint returns on leaving.
        {"Reset by a page while focused", [this] { m_pSearch->Reset(); }, {QString()}, false, QString()},
        {"typed after that reset", [&] { type("z"); }, {"z"}, false, QStringLiteral("z")},
        {"Reset by a page",
         [this] {
             m_pOther->setFocus();
             m_pSearch->Reset();
         },
         {QString()},
         true,
         hint},
    };
    for (const auto& s : steps) {
        m_pSpy->clear();
        s.act();
        EXPECT_EQ(Reports(), s.reported) << s.step;
        EXPECT_EQ(box->IsPlaceholder(), s.hintShown) << s.step;
        EXPECT_EQ(box->text(), s.text) << s.step;
        // The italic style is on exactly when the hint is shown.
        EXPECT_EQ(box->styleSheet().contains(QStringLiteral("italic")), s.hintShown) << s.step;
    }

    // The hint's own words, typed, are a search text like any other.
    m_pSpy->clear();
    // Typing the hint's own words: the first report is the empty text from focusing, the last is
    // the full words, and the box is not a placeholder, so hint state is kept apart from what the
    // text says.
    box->setFocus(Qt::MouseFocusReason);
    type("Enter Keywords");
    ASSERT_FALSE(Reports().isEmpty());
    EXPECT_EQ(Reports().first(), QString());
    EXPECT_EQ(Reports().last(), hint);
    EXPECT_FALSE(box->IsPlaceholder());
}

TEST_F(SearchEditTest, FormCarriesTheStyleNamesAndTheShippedStyleDrawsThem)
{
    // The shipped sheet is applied to the whole application before the sizes are checked.
    qApp->setStyleSheet(QString::fromUtf8(ReadFileBytes(AppPath(QStringLiteral("res/style.qss")))));
    QPushButton* reset = m_pSearch->findChild<QPushButton*>(QStringLiteral("ResetBtn"));
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->toolTip(), QStringLiteral("Reset"));
    EXPECT_EQ(reset->focusPolicy(), Qt::StrongFocus);
    EXPECT_NE(m_pSearch->findChild<QFrame*>(QStringLiteral("IPEdit")), nullptr);
    EXPECT_EQ(m_pSearch->minimumSize(), QSize(170, 22));
    EXPECT_EQ(m_pSearch->maximumHeight(), 22);
    // The sheet's rule sizes the button; without it an empty push button is far wider.
    reset->ensurePolished();
    EXPECT_EQ(reset->sizeHint(), QSize(16, 16));
}

}  // namespace
