// The about dialog: the copyright line as plain text or as a link that only opens web pages, the
// mobile app's code, and the build line a double-click reveals.

#include "gui/app/vy_manager_about_dlg.h"
#include "support/vym_gui_env.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// The link target and the shown text of a rich-text label, as Qt's text engine reads them.
struct Link {
    QString href;
    QString text;
};

// Parses the markup with QTextDocument and walks each block's fragments in order, returning the
// href and text of the first fragment with an anchor format; both stay empty when there is no
// link. A fragment is one run of a single format, so link text in mixed formats would come back
// only up to the first format change.
Link FirstLink(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor()) {
                return {fragment.charFormat().anchorHref(), fragment.text()};
            }
        }
    }
    return {};
}

// Returns null when the dialog has no QLabel of that object name; some tests below use the result
// without checking it.
QLabel* Label(const QWidget& dialog, const char* name)
{
    return dialog.findChild<QLabel*>(QString::fromLatin1(name));
}

void DoubleClick(QWidget* widget)
{
    QTest::mouseDClick(widget, Qt::LeftButton);
}

using AboutDlgTest = GuiTest;

}  // namespace

TEST_F(AboutDlgTest, CopyrightLineLinksOnlyToWebPages)
{
    const struct {
        const char* copyright;
        const char* homepage;
        bool line;  // a copyright line at all
        bool link;
    } cases[] = {
        {"", "http://127.0.0.1/", false, false},
        {"(C) Yard", "", true, false},
        {"(C) Yard", "http://127.0.0.1/home", true, true},
        {"(C) Yard", "HTTPS://127.0.0.1/home", true, true},
        {"<b>Yard</b> & \"Sons\"", "http://127.0.0.1/a?b=1&c=\"x\"><script>", true, true},
        {"(C) Yard", "javascript:alert(1)", true, false},
        {"(C) Yard", "file:///etc/passwd", true, false},
        {"(C) Yard", "127.0.0.1/home", true, false},
        {"<i>Yard</i>", "ftp://127.0.0.1/", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.copyright) + " | " + c.homepage);
        SetProduct({{"copyright", c.copyright}, {"homepage", c.homepage}});
        UrlRecorder::Clear();
        VyManagerAboutDlg dialog;
        QLabel* line = Label(dialog, "lblCopyright");
        ASSERT_EQ(line != nullptr, c.line);
        if (!c.line) {
            continue;
        }
        // With this off, Qt never opens the link itself, so whatever UrlRecorder sees comes from
        // the dialog's own handling of linkActivated.
        EXPECT_FALSE(line->openExternalLinks());
        if (!c.link) {
            EXPECT_EQ(line->textFormat(), Qt::PlainText);
            EXPECT_EQ(line->text().toStdString(), c.copyright);
            // Not even a forged activation opens it.
            Q_EMIT line->linkActivated(QString::fromUtf8(c.homepage));
            // The dialog's opener is called directly as well, and must reject the address with
            // kErrNotWebAddress.
            EXPECT_EQ(dialog.openUrl(QString::fromUtf8(c.homepage)), VyManagerAboutDlg::kErrNotWebAddress);
            EXPECT_TRUE(UrlRecorder::Opened().isEmpty());
            continue;
        }
        EXPECT_EQ(line->textFormat(), Qt::RichText);
        // Markup in either text stays text: one link, to the whole address, showing the whole copyright.
        const Link link = FirstLink(line->text());
        EXPECT_EQ(link.href.toStdString(), c.homepage);
        EXPECT_EQ(link.text.trimmed().toStdString(), c.copyright);
        Q_EMIT line->linkActivated(link.href);
        ASSERT_EQ(UrlRecorder::Opened().size(), 1);
        // QUrl lowercases the scheme, so the HTTPS case also matches what was opened.
        EXPECT_EQ(UrlRecorder::Opened().at(0), QUrl(QString::fromUtf8(c.homepage), QUrl::TolerantMode));
    }
}

TEST_F(AboutDlgTest, ClickOnTheLinkOpensThePageOnce)
{
    SetProduct({{"copyright", "(C) Yard"}, {"homepage", "http://127.0.0.1/home"}});
    VyManagerAboutDlg dialog;
    dialog.show();
    QLabel* line = Label(dialog, "lblCopyright");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The point is the width of " (C) Y" to the right of the contents' left edge, at half height.
    // It lands inside the linked text, past any leading space.
    const QPoint onText(line->contentsRect().left() + line->fontMetrics().horizontalAdvance(QStringLiteral(" (C) Y")),
                        line->contentsRect().center().y());
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, onText);
    // Comparing the whole list also proves that the one click opened the page only once.
    EXPECT_EQ(UrlRecorder::Opened(), QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1/home"))});
}

TEST_F(AboutDlgTest, MobileAppCodeFollowsShowApp)
{
    // Only "0" hides the code; "2" behaves like "1".
    for (const char* show : {"0", "1", "2"}) {
        SCOPED_TRACE(show);
        SetProduct({{"showAPP", show}});
        VyManagerAboutDlg dialog;
        const bool hidden = std::string(show) == "0";
        EXPECT_EQ(Label(dialog, "lblApp")->isHidden(), hidden);
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("QRCode"))->isHidden(), hidden);
    }
}

TEST_F(AboutDlgTest, ProductTextsAndFixedSize)
{
    SetProduct({{"manager", "<b>Yard</b>"}, {"version", "2.4.1 <i>beta</i>"}});
    VyManagerAboutDlg dialog;
    // The manager name goes into the title and labels verbatim, and plain-text format keeps its
    // markup visible as characters.
    EXPECT_EQ(dialog.windowTitle().toStdString(), "About <b>Yard</b>");
    EXPECT_EQ(Label(dialog, "lblAppName")->text().toStdString(), "<b>Yard</b> Video Management Software");
    EXPECT_EQ(Label(dialog, "lblAppName")->textFormat(), Qt::PlainText);
    EXPECT_EQ(Label(dialog, "lblOutVer")->text().toStdString(), "2.4.1 <i>beta</i>");
    EXPECT_EQ(Label(dialog, "lblOutVer")->textFormat(), Qt::PlainText);
    EXPECT_FALSE(dialog.IsResizable());
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("btnPublic")), nullptr);
    EXPECT_FALSE(dialog.windowIcon().isNull());

    dialog.show();
    // The button ends the dialog, so it is no longer visible.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnPublic")), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(AboutDlgTest, DoubleClickOnTheVersionRevealsTheBuildLine)
{
    // A three-part version, then a four-part number with an underscore suffix in parentheses, then
    // "Built on" and the date and time. These use the __DATE__ and __TIME__ forms: the day is
    // space-padded, as in "Jan  5 2024", and question marks stand where the compiler has no date.
    const QRegularExpression form(
        QStringLiteral(R"(^\d+\.\d+\.\d+\(\d+\.\d+\.\d+\.\d+_\w+\) Built on )"
                       R"(([A-Z][a-z]{2} [ 1-3]\d \d{4}|\?\?\? \?\? \?\?\?\?) (\d{2}:\d{2}:\d{2}|\?\?:\?\?:\?\?)$)"));
    EXPECT_TRUE(form.match(VyManagerAboutDlg::BuildLine()).hasMatch()) << VyManagerAboutDlg::BuildLine().toStdString();

    // Either label reveals the line. A single click must not, and the dialog grows once the line
    // shows.
    for (const char* target : {"lblVersion", "lblOutVer"}) {
        SCOPED_TRACE(target);
        VyManagerAboutDlg dialog;
        dialog.show();
        QLabel* build = Label(dialog, "lblBuildTime");
        EXPECT_EQ(build->text(), VyManagerAboutDlg::BuildLine());
        EXPECT_TRUE(build->isHidden());
        const int height = dialog.height();

        QTest::mouseClick(Label(dialog, target), Qt::LeftButton);
        EXPECT_TRUE(build->isHidden());
        DoubleClick(Label(dialog, target));
        EXPECT_FALSE(build->isHidden());
        EXPECT_GT(dialog.height(), height);
    }
}
