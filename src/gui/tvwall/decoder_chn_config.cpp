/*
 * Dialog that picks the video format of one decoder output. SetChannelInfo looks the decoder up by
 * the high 32 bits of the channel id and fills the read-only name and index fields. It then loads
 * the format box with each offered code as item data, labelled by FormatText. After exec,
 * GetFormat reads the chosen code back. A format code is its position in kFormatTexts.
 */
#include "gui/tvwall/decoder_chn_config.h"

#include "api/api_service.h"
#include "records/api_data_device.h"
#include "ui_decoder_chn_config.h"

#include <QListView>

namespace {

// The format texts by code.
const char* const kFormatTexts[] = {
    QT_TRANSLATE_NOOP("DecoderChnConfig", "PAL"),      QT_TRANSLATE_NOOP("DecoderChnConfig", "NTSC"),
    QT_TRANSLATE_NOOP("DecoderChnConfig", "720P@24"),  QT_TRANSLATE_NOOP("DecoderChnConfig", "720P@25"),
    QT_TRANSLATE_NOOP("DecoderChnConfig", "720P@30"),  QT_TRANSLATE_NOOP("DecoderChnConfig", "720P@50"),
    QT_TRANSLATE_NOOP("DecoderChnConfig", "720P@60"),  QT_TRANSLATE_NOOP("DecoderChnConfig", "1080I@48"),
    QT_TRANSLATE_NOOP("DecoderChnConfig", "1080I@50"), QT_TRANSLATE_NOOP("DecoderChnConfig", "1080I@60"),
    QT_TRANSLATE_NOOP("DecoderChnConfig", "1080P@24"), QT_TRANSLATE_NOOP("DecoderChnConfig", "1080P@25"),
    QT_TRANSLATE_NOOP("DecoderChnConfig", "1080P@30"), QT_TRANSLATE_NOOP("DecoderChnConfig", "1080P@50"),
    QT_TRANSLATE_NOOP("DecoderChnConfig", "1080P@60"), QT_TRANSLATE_NOOP("DecoderChnConfig", "XGA60"),
    QT_TRANSLATE_NOOP("DecoderChnConfig", "SXGA60"),   QT_TRANSLATE_NOOP("DecoderChnConfig", "UXGA60"),
    QT_TRANSLATE_NOOP("DecoderChnConfig", "SXGAP60"),  QT_TRANSLATE_NOOP("DecoderChnConfig", "WXGA60"),
    QT_TRANSLATE_NOOP("DecoderChnConfig", "WSXGA60"),
};
// The table has 21 entries, so FormatText accepts codes 0 to 20.
constexpr int kFormatCount = static_cast<int>(sizeof(kFormatTexts) / sizeof(kFormatTexts[0]));

}  // namespace

DecoderChnConfig::DecoderChnConfig(QWidget* parent) : DialogEx(parent), m_ui(new Ui::DecoderChnConfig)
{
    m_ui->setupUi(this);
    // The names the style sheet addresses; the slots are bound by name already.
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->decoder->setObjectName(QStringLiteral("editPublic"));
    m_ui->channel->setObjectName(QStringLiteral("editPublic"));
    m_ui->cbxReso->setObjectName(QStringLiteral("combPublic"));
    // The combo box takes ownership of the QListView that serves as its drop-down list.
    m_ui->cbxReso->setView(new QListView(m_ui->cbxReso));
}

DecoderChnConfig::~DecoderChnConfig()
{
    // m_ui is a plain object rather than a QObject child, so it is deleted here.
    delete m_ui;
}

QString DecoderChnConfig::FormatText(int code)
{
    // A code outside the table gives empty text; SetChannelInfo still adds the item with its code.
    if (code < 0 || code >= kFormatCount) {
        return QString();
    }
    // The entries are marked with QT_TRANSLATE_NOOP in the "DecoderChnConfig" context, which tr
    // uses here, so the translation is looked up when the text is shown.
    return tr(kFormatTexts[code]);
}

void DecoderChnConfig::SetChannelInfo(VY_ULONGLONG channel, int format, const QList<int>& formats)
{
    // The same split that DecoderChannels::DeviceOf makes.
    const int deviceId = static_cast<int>(static_cast<quint32>(channel >> 32));
    CDeviceBean device;
    if (CServiceManager::GetInstance()->DevGetElement(deviceId, device) != 0) {
        // An unknown decoder returns before anything is touched, so the format box keeps whatever
        // items it had.
        return;
    }
    m_ui->decoder->setText(QString::fromUtf8(device.m_strName.c_str()));
    // The low 32 bits are shown as the index from 0, unlike the tree text, which adds 1. The
    // second output shows "1" here and "2" in the tree.
    m_ui->channel->setText(QString::number(static_cast<qint32>(static_cast<quint32>(channel & 0xFFFFFFFFULL))));
    m_ui->cbxReso->clear();
    for (const int code : formats) {
        // Duplicate codes give duplicate entries; findData then picks the first of them.
        m_ui->cbxReso->addItem(FormatText(code), QVariant(code));
    }
    const int current = m_ui->cbxReso->findData(QVariant(format));
    // A current format missing from the offered codes falls back to the first entry. With no
    // entries at all, nothing is selected.
    m_ui->cbxReso->setCurrentIndex(current >= 0 ? current : 0);
}

int DecoderChnConfig::GetFormat() const
{
    const int index = m_ui->cbxReso->currentIndex();
    // No selection, as with an empty formats list, reads as code 0.
    return index < 0 ? 0 : m_ui->cbxReso->itemData(index).toInt();
}

void DecoderChnConfig::on_btnOK_clicked()
{
    accept();
}

void DecoderChnConfig::on_btnCancel_clicked()
{
    reject();
}
