#include "gui/discovery/dev_add_encode_info.h"

#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/vy_edit.h"
#include "ui_dev_add_encode_info.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
constexpr int kKindHint = 1;
constexpr int kMaxLength = 32;
}  // namespace

Dev_AddEncodeInfo::Dev_AddEncodeInfo(QWidget* parent) : DialogEx(parent), m_ui(new Ui::Dev_AddEncodeInfo)
{
    m_ui->setupUi(this);
    m_ui->oUserEdit->SetType(VyEdit::TypeIdentifier, kMaxLength, 1);
    // The identifier type names its characters in the tip; the edit holds to them and the length.
    m_ui->oUserEdit->setMaxLength(kMaxLength);
    m_ui->oUserEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9_+.\\-]{0,%1}").arg(kMaxLength)), m_ui->oUserEdit));
    m_ui->oPasswordEdit->SetType(VyEdit::TypePassword, kMaxLength, 0);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    setWindowTitle(tr("Device Info"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    SetResizable(false);
}

Dev_AddEncodeInfo::~Dev_AddEncodeInfo() = default;

void Dev_AddEncodeInfo::on_btnOK_clicked()
{
    const QString user = m_ui->oUserEdit->text();
    if (user.isEmpty()) {
        PopInfo::GetInstance()->AddMsg(PopMsg(kKindHint, tr("The username cannot be empty."), std::string(), -1));
        return;
    }
    m_strUser = user;
    m_strPassword = m_ui->oPasswordEdit->text();
    accept();
}

void Dev_AddEncodeInfo::on_btnCancel_clicked()
{
    close();
}
