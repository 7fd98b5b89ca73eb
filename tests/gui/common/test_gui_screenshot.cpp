// Renders the dialog base with the edit fields, the IP edit and the search box under the shipped style sheet and saves
// the picture in the build folder's screenshots/, for a look as a user would see it.

#include "gui/common/dialog_ex.h"
#include "gui/common/search_edit.h"
#include "gui/common/vy_ip_address.h"
#include "gui/common/vy_dev_addr.h"
#include "gui/common/vy_edit.h"
#include "gui/common/vy_mulit_line_edit.h"
#include "support/vym_picture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// Sets the shipped sheet application-wide so the dialog and its children are drawn as the program
// draws them.
TEST(GuiScreenshot, DialogWithEditFieldsIsDrawnWhole)
{
    QFile style(QStringLiteral(VYM_SHIPPED_DIR "/res/style.qss"));
    ASSERT_TRUE(style.open(QIODevice::ReadOnly));
    // Kept so the sheet can be put back at the end and later tests in the same process draw
    // unstyled.
    const QString previousSheet = qApp->styleSheet();
    qApp->setStyleSheet(QString::fromUtf8(style.readAll()));

    DialogEx dialog;
    dialog.setWindowTitle(QStringLiteral("Add Device"));
    auto* body = new QFrame(&dialog);
    body->setObjectName(QStringLiteral("DialogBody"));
    // Only the body gets a white background, so the dialog's own frame keeps the sheet's look.
    body->setStyleSheet(QStringLiteral("#DialogBody { background: white; }"));
    auto* form = new QFormLayout(body);
    auto* name = new VyEdit(body);
    name->SetType(VyEdit::TypeName, 32, 1);
    name->setText(QStringLiteral("Front door"));
    form->addRow(QStringLiteral("Name"), name);
    auto* address = new VyDevAddr(body);
    address->setText(QStringLiteral("192.168.1.64"));
    form->addRow(QStringLiteral("Address"), address);
    auto* port = new VyEdit(body);
    port->SetNumberRange(65535, 1);
    port->setText(QStringLiteral("8000"));
    form->addRow(QStringLiteral("Port"), port);
    auto* note = new VyMulitLineEdit(body);
    note->SetLengthRange(60, 0);
    note->setPlainText(QStringLiteral("Camera over the main entrance."));
    form->addRow(QStringLiteral("Note"), note);
    auto* mask = new VyIpAddress(body);
    mask->SetText(QStringLiteral("255.255.255.0"));
    mask->setFixedHeight(24);
    form->addRow(QStringLiteral("Mask"), mask);
    form->addRow(QStringLiteral("Search"), new SearchEdit(body));
    auto* outer = new QVBoxLayout(&dialog);
    // Leaves `kShadow` on every side and adds `kTitleHeight` on top, so the body starts below the
    // dialog's title area.
    outer->setContentsMargins(DialogExLogic::kShadow, DialogExLogic::kShadow + DialogExLogic::kTitleHeight,
                              DialogExLogic::kShadow, DialogExLogic::kShadow);
    outer->addWidget(body);
    dialog.resize(460, 380);
    dialog.show();
    // Waits until the window is exposed, so the grab shows the laid-out, painted dialog.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    const QImage picture = dialog.grab().toImage();
    // The grab must not be `OneColour`, so an empty picture fails.
    EXPECT_FALSE(OneColour(picture));
    // `mkpath` creates any missing parent folders and also succeeds when the folder already
    // exists.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(VYM_BUILD_DIR "/screenshots")));
    EXPECT_TRUE(picture.save(QStringLiteral(VYM_BUILD_DIR "/screenshots/dialog-ex-edits.png")));
    // Puts back the sheet saved above.
    qApp->setStyleSheet(previousSheet);
}
