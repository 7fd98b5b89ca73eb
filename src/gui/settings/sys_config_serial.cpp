/*
 * Serial-port settings page for configuration 101. The port box starts on "None" with the line
 * boxes disabled. LoadConfig then selects the stored codes and recomputes which boxes are usable.
 * Each box carries its codes as item data. Save keeps the stored value for any box that has no
 * current item.
 */
#include "gui/settings/sys_config_serial.h"

#include "gui/settings/sys_config_page.h"
#include "ui_sys_config_serial.h"

namespace {
constexpr int kConfigId = 101;
}  // namespace

SysConfigSerial::SysConfigSerial(QWidget* parent) : QWidget(parent), m_ui(new Ui::SysConfigSerial)
{
    m_ui->setupUi(this);
    m_ui->btnDefault->setObjectName(QStringLiteral("btnPublic"));
    for (QComboBox* box : {m_ui->oBaud, m_ui->oDatabit, m_ui->oPort, m_ui->oProtocol}) {
        SysConfigPage::RestyleCombo(box);
    }
    // The no-port item comes first. COM1 to COM3 carry the codes 0 to 2.
    m_ui->oPort->addItem(tr("None"), SerialValues::kNoPort);
    m_ui->oPort->addItem(tr("COM1"), 0);
    m_ui->oPort->addItem(tr("COM2"), 1);
    m_ui->oPort->addItem(tr("COM3"), 2);
    // Each baud item's data equals the number it shows, and the same holds for data bits 5 to 8.
    for (int baud : {1200, 2400, 4800, 9600, 19200}) {
        m_ui->oBaud->addItem(QString::number(baud), baud);
    }
    for (int bits = 5; bits <= 8; ++bits) {
        m_ui->oDatabit->addItem(QString::number(bits), bits);
    }
    m_ui->oProtocol->addItem(tr("Pelco-P"), 0);
    m_ui->oProtocol->addItem(tr("RV-W"), 1);

    // This is the state before anything is loaded; LoadConfig replaces it.
    SysConfigPage::SelectCode(m_ui->oPort, SerialValues::kNoPort);
    m_ui->oBaud->setEnabled(false);
    m_ui->oDatabit->setEnabled(false);
    m_ui->oProtocol->setEnabled(false);
    // activated fires only on the operator's choice, not when the index is set in code. This is
    // why LoadConfig calls comNumChanged itself.
    connect(m_ui->oPort, QOverload<int>::of(&QComboBox::activated), this, &SysConfigSerial::comNumChanged);
    LoadConfig();
}

SysConfigSerial::~SysConfigSerial()
{
    delete m_ui;
}

void SysConfigSerial::LoadConfig()
{
    const CCommParam record = SysConfigPage::Read<CCommParam>(kConfigId);
    SysConfigPage::SelectCode(m_ui->oPort, record.m_nPort);
    SysConfigPage::SelectCode(m_ui->oBaud, record.m_nBaudRate);
    SysConfigPage::SelectCode(m_ui->oDatabit, record.m_nDataBits);
    SysConfigPage::SelectCode(m_ui->oProtocol, record.m_nProtocol);
    // The argument is unused. The enable state is taken from the port just selected.
    comNumChanged(0);
    m_oStored = record;
}

void SysConfigSerial::comNumChanged(int)
{
    // No current port is judged as code 0 by LineEnabled.
    const bool enabled = SerialValues::LineEnabled(SysConfigPage::CurrentCode(m_ui->oPort));
    m_ui->oBaud->setEnabled(enabled);
    m_ui->oDatabit->setEnabled(enabled);
    m_ui->oProtocol->setEnabled(enabled);
}

int SysConfigSerial::Save()
{
    using SysConfigPage::CurrentCode;
    // Each missing code keeps the stored field, so a stored baud rate absent from the list
    // survives a save unchanged.
    return SysConfigPage::Write(kConfigId, m_oStored,
                                SerialValues::Build(m_oStored, CurrentCode(m_ui->oPort), CurrentCode(m_ui->oBaud),
                                                    CurrentCode(m_ui->oDatabit), CurrentCode(m_ui->oProtocol)));
}

void SysConfigSerial::on_btnDefault_clicked()
{
    SysConfigPage::RestoreDefaults("SysConfigSerial", kConfigId, [this] { LoadConfig(); });
}
