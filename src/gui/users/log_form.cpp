/*
 * Shows the operation log one page at a time, with optional filters, a detail dialog and CSV
 * export. A query asks the service for a row count under a condition built from the checked
 * filters and the user's visibility. Paging then fetches one page into m_oRows, which LogModel
 * reads for the table. Every successful query reapplies the page size from the combo box and
 * returns to the first page.
 */
#include "gui/users/log_form.h"

#include "api/api_service.h"
#include "gui/common/csv_line.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "gui/users/log_detail_info_dlg.h"
#include "gui/users/log_model.h"
#include "gui/users/log_text.h"
#include "records/api_data_tables.h"
#include "records/api_data_user.h"
#include "ui_log_form.h"

#include <QDate>
#include <QFileDialog>
#include <QIntValidator>
#include <QListView>
#include <QSaveFile>

#include <list>
#include <string>

namespace {

constexpr int kKindWarning = 0;
constexpr int kKindInfo = 1;
constexpr int kEditMax = 32;

// One chooser is shared by every LogForm in the process; when it is empty, the standard save
// dialog is used.
LogForm::FileChooser& Chooser()
{
    static LogForm::FileChooser chooser;
    return chooser;
}

}  // namespace

void LogForm::SetFileChooser(FileChooser chooser)
{
    Chooser() = std::move(chooser);
}

LogForm::LogForm(QWidget* parent) : PageForm(parent), m_ui(new Ui::LogForm)
{
    m_ui->setupUi(this);
    m_ui->startTimeEdit->setObjectName(QStringLiteral("NoPopupDateTimeEdit"));
    m_ui->endTimeEdit->setObjectName(QStringLiteral("NoPopupDateTimeEdit"));
    m_ui->logTopFrame->setObjectName(QStringLiteral("PanelBackgroud"));
    setObjectName(QStringLiteral("PanelBackgroud1"));
    m_ui->firstPageBtn->setObjectName(QStringLiteral("FirstPage"));
    m_ui->prevBtn->setObjectName(QStringLiteral("PrevPage"));
    m_ui->nextBtn->setObjectName(QStringLiteral("NextPage"));
    m_ui->lastBtn->setObjectName(QStringLiteral("LastPage"));
    m_ui->refeshBtn->setObjectName(QStringLiteral("RefreshPage"));
    for (QPushButton* button : {m_ui->queryBtn, m_ui->resetBtn, m_ui->detailInfoBtn, m_ui->exportBtn}) {
        button->setObjectName(QStringLiteral("btnPublic"));
    }
    for (QComboBox* box : {m_ui->cbxSubject, m_ui->cbxOper, m_ui->cbxResult, m_ui->cbxPage}) {
        box->setObjectName(QStringLiteral("combPublic"));
        box->setView(new QListView(box));
    }
    m_ui->editUser->SetType(VyEdit::TypeText, kEditMax, 0);
    m_ui->editDevName->SetType(VyEdit::TypeText, kEditMax, 0);

    // Each checkbox enables its own field, so a filter's field is live only while its box is
    // ticked.
    connect(m_ui->userCheckBox, &QCheckBox::toggled, m_ui->editUser, &QWidget::setEnabled);
    connect(m_ui->subjectCheckBox, &QCheckBox::toggled, m_ui->cbxSubject, &QWidget::setEnabled);
    connect(m_ui->devNameCheckBox, &QCheckBox::toggled, m_ui->editDevName, &QWidget::setEnabled);
    connect(m_ui->OpCheckBox, &QCheckBox::toggled, m_ui->cbxOper, &QWidget::setEnabled);
    connect(m_ui->ResultCheckBox, &QCheckBox::toggled, m_ui->cbxResult, &QWidget::setEnabled);
    connect(m_ui->timeCheckBox, &QCheckBox::toggled, m_ui->startTimeEdit, &QWidget::setEnabled);
    connect(m_ui->timeCheckBox, &QCheckBox::toggled, m_ui->endTimeEdit, &QWidget::setEnabled);

    InitControls();

    // The model reads m_oRows by pointer, so each refresh rewrites that list before calling
    // RefreshAll.
    m_pModel = new LogModel(m_ui->logTableView, &m_oRows, this);
    m_ui->logTableView->setModel(m_pModel);
    auto* delegate = new QNoFocusDelegate();
    delegate->setParent(this);
    m_ui->logTableView->setItemDelegate(delegate);
    m_ui->logTableView->setColumnWidth(LogModel::kTimeColumn, 200);
    connect(m_ui->logTableView, &QAbstractItemView::doubleClicked, this, &LogForm::readTableData_slot);
    connect(m_ui->logTableView, &QAbstractItemView::entered, this, &LogForm::mouseEnterLogView);
    connect(m_ui->pageEdit, &QLineEdit::editingFinished, this, &LogForm::setCurrentPage);

    // The first query runs with no condition. Selecting index 1 then sets a page size of 20, and
    // the auto-connected index slot goes back to the first page.
    QueryLog(QString());
    m_ui->cbxPage->setCurrentIndex(1);
    m_ui->logTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pValidator = new QIntValidator(this);
    m_ui->pageEdit->setValidator(m_pValidator);
}

LogForm::~LogForm()
{
    // The rows go before the base hides the table, which would read them through the model.
    m_ui->logTableView->setModel(nullptr);
    delete m_pModel;
    m_pModel = nullptr;
    delete m_ui;
}

void LogForm::InitControls()
{
    // Types 0..2 and modules 0..10 keep their numbers as item data, which Filters reads; the
    // result box maps Succeeded to 1 and Failed to 0.
    for (int type = 0; type <= 2; ++type) {
        m_ui->cbxSubject->addItem(LogTypeText(type), type);
    }
    for (int module = 0; module <= 10; ++module) {
        m_ui->cbxOper->addItem(LogModuleText(module), module);
    }
    m_ui->cbxResult->addItem(tr("Succeeded"), 1);
    m_ui->cbxResult->addItem(tr("Failed"), 0);
    for (int size : {10, 20, 30}) {
        m_ui->cbxPage->addItem(QString::number(size), size);
    }
    const QDate today = QDate::currentDate();
    m_ui->startTimeEdit->setDate(today);
    // The end date is tomorrow, so the default time range includes today.
    m_ui->endTimeEdit->setDate(today.addDays(1));
}

QString LogForm::LogTypeText(int type)
{
    return LogText::TypeText(type);
}

QString LogForm::LogModuleText(int module)
{
    return LogText::ModuleText(module);
}

void LogForm::Post(int kind, const QString& text) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

LogQuery LogForm::Filters() const
{
    LogQuery query;
    // A combo filter counts only when its box is ticked and an item is current; the values
    // themselves are read either way.
    query.byType = m_ui->subjectCheckBox->isChecked() && m_ui->cbxSubject->currentIndex() >= 0;
    query.type = m_ui->cbxSubject->currentData().toInt();
    query.byModule = m_ui->OpCheckBox->isChecked() && m_ui->cbxOper->currentIndex() >= 0;
    query.module = m_ui->cbxOper->currentData().toInt();
    query.byUser = m_ui->userCheckBox->isChecked();
    query.user = m_ui->editUser->text();
    query.byResult = m_ui->ResultCheckBox->isChecked() && m_ui->cbxResult->currentIndex() >= 0;
    query.result = m_ui->cbxResult->currentData().toInt();
    query.byDevice = m_ui->devNameCheckBox->isChecked();
    query.device = m_ui->editDevName->text();
    query.byTime = m_ui->timeCheckBox->isChecked();
    query.start = m_ui->startTimeEdit->dateTime();
    query.end = m_ui->endTimeEdit->dateTime();
    return query;
}

void LogForm::on_queryBtn_clicked()
{
    QString condition;
    const int built = Filters().BuildCondition(condition);
    // A start time after the end time has its own notice, and any other failure code is shown
    // through the error-text table.
    if (built == LogQuery::kErrTimeOrder) {
        Post(kKindWarning, tr("The start time should be earlier than the end time."));
        return;
    }
    if (built != LogQuery::kOk) {
        Post(kKindWarning, TxtErrCode::GetInstance()->GetText(built));
        return;
    }
    QueryLog(condition);
}

void LogForm::QueryLog(const QString& condition)
{
    CServiceManager* service = CServiceManager::GetInstance();
    int level = -1;
    service->SessionGetCurrentUsertype(&level);
    std::string name;
    service->SessionGetCurrentUsername(name);
    std::list<CUserBean> users;
    // The user list is fetched only for levels other than 0 and 2. It is then passed with the
    // level and name to AddVisibility, which may change `where`.
    if (level != 0 && level != 2) {
        service->UserQueryElement(users);
    }
    QString where = condition;
    LogQuery::AddVisibility(level, name, users, where);
    unsigned total = 0;
    const QByteArray text = where.toUtf8();
    const int result = service->LogQueryElement(text.constData(), &total);
    // A failed count clears the paging total and leaves the table as it was.
    if (result != 0) {
        m_oPaging.ClearTotal();
        Post(kKindWarning, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    m_oPaging.SetTotal(total);
    // On success the current page size is reapplied, which moves the view to the first page.
    on_cbxPage_currentIndexChanged(m_ui->cbxPage->currentIndex());
}

void LogForm::on_cbxPage_currentIndexChanged(int /*index*/)
{
    m_oPaging.SetPageSize(m_ui->cbxPage->currentData().toUInt());
    on_firstPageBtn_clicked();
}

void LogForm::on_firstPageBtn_clicked()
{
    // The page is reloaded only when First returns true; the other three paging buttons work the
    // same way with their own moves.
    if (m_oPaging.First()) {
        on_refeshBtn_clicked();
    }
}

void LogForm::on_prevBtn_clicked()
{
    if (m_oPaging.Previous()) {
        on_refeshBtn_clicked();
    }
}

void LogForm::on_nextBtn_clicked()
{
    if (m_oPaging.Next()) {
        on_refeshBtn_clicked();
    }
}

void LogForm::on_lastBtn_clicked()
{
    if (m_oPaging.Last()) {
        on_refeshBtn_clicked();
    }
}

void LogForm::setCurrentPage()
{
    // FromField turns the typed text into the page to show. The field is rewritten only when that
    // text differs, and the page is reloaded either way.
    const QString shown = m_oPaging.FromField(m_ui->pageEdit->text());
    if (shown != m_ui->pageEdit->text()) {
        m_ui->pageEdit->setText(shown);
    }
    on_refeshBtn_clicked();
}

void LogForm::on_refeshBtn_clicked()
{
    // The rows are cleared first, so any failure below leaves an empty table.
    m_oRows.clear();
    if (m_oPaging.Total() == 0 || m_oPaging.PageSize() == 0) {
        m_ui->pageLabel->setText(QStringLiteral("/1"));
        // The first page-size item is added before the model exists.
        if (m_pModel != nullptr) {
            m_pModel->RefreshAll();
        }
        m_ui->logTableView->viewport()->update();
        return;
    }
    std::list<CLogBean> rows;
    const int result =
        CServiceManager::GetInstance()->LogGetElement(static_cast<int>(m_oPaging.Offset()), m_oPaging.PageSize(), rows);
    // A failed fetch posts the error text and shows the table, which is now empty.
    if (result != 0) {
        Post(kKindWarning, TxtErrCode::GetInstance()->GetText(result));
        m_pModel->RefreshAll();
        return;
    }
    for (const CLogBean& row : rows) {
        m_oRows.append(row);
    }
    // The field shows the page one-based, so CurrentPage 0 shows "1"; the label after it shows "/"
    // and the page count, as in "/5".
    const unsigned page = m_oPaging.CurrentPage() + 1;
    if (m_ui->pageEdit->text().toUInt() != page) {
        m_ui->pageEdit->setText(QString::number(page));
    }
    m_ui->pageLabel->setText(QLatin1Char('/') + QString::number(m_oPaging.PageCount()));
    m_pModel->RefreshAll();
}

void LogForm::Reset()
{
    // All six filter boxes are unticked, which also disables their fields, before an unfiltered
    // query runs.
    for (QCheckBox* box : {m_ui->userCheckBox, m_ui->subjectCheckBox, m_ui->devNameCheckBox, m_ui->OpCheckBox,
                           m_ui->ResultCheckBox, m_ui->timeCheckBox}) {
        box->setChecked(false);
    }
    QueryLog(QString());
}

void LogForm::on_resetBtn_clicked()
{
    Reset();
}

void LogForm::ResetForUser()
{
    Reset();
}

void LogForm::showEvent(QShowEvent* event)
{
    PageForm::showEvent(event);
    // Each time the page is shown, it starts again from the unfiltered first page.
    Reset();
}

void LogForm::mouseEnterLogView(QModelIndex index)
{
    m_pModel->SetHoverRow(index.row());
}

void LogForm::readTableData_slot(const QModelIndex& /*index*/)
{
    on_detailInfoBtn_clicked();
}

void LogForm::on_detailInfoBtn_clicked()
{
    const int row = m_ui->logTableView->currentIndex().row();
    // The row is checked against m_oRows, so a missing or stale current index gives a notice
    // instead of the detail dialog.
    if (row < 0 || row >= m_oRows.size()) {
        Post(kKindInfo, tr("Please select a record."));
        return;
    }
    // The texts are the model's display-role values for the row, so the dialog shows what the
    // table shows.
    const QString time = m_pModel->data(m_pModel->index(row, LogModel::kTimeColumn)).toString();
    const QString user = m_pModel->data(m_pModel->index(row, LogModel::kUserColumn)).toString();
    const QString description = m_pModel->data(m_pModel->index(row, LogModel::kDescriptionColumn)).toString();
    LogDetailInfoDlg dialog(this);
    dialog.SetLogInfo(time, user, description);
    // The dialog is modal and lives only for this call.
    dialog.exec();
}

bool LogForm::WriteExport(const QString& path, const std::list<CLogBean>& rows) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves any existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The exported file is readable and writable by its owner only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto write = [&file](const QStringList& fields) {
        // A line counts as written only when every byte went out, and the text is converted to the
        // local 8-bit encoding.
        const QByteArray line = CsvLine::Join(fields).toLocal8Bit();
        return file.write(line) == line.size();
    };
    // The header is written first, and any short write cancels the whole file.
    if (!write(LogText::ExportHeader())) {
        file.cancelWriting();
        return false;
    }
    for (const CLogBean& row : rows) {
        if (!write(LogText::ExportFields(row))) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

void LogForm::on_exportBtn_clicked()
{
    const QString caption = tr("Export Log");
    const QString proposed = tr("Log File");
    const QString filter = tr("log (*.csv)");
    // A chooser set through SetFileChooser replaces the save dialog. An empty path means the user
    // cancelled, and nothing is fetched.
    const QString path = Chooser() ? Chooser()(this, caption, proposed, filter)
                                   : QFileDialog::getSaveFileName(this, caption, proposed, filter);
    if (path.isEmpty()) {
        return;
    }
    std::list<CLogBean> rows;
    // Offset 0 and count 0 are passed, and every row the service returns is written.
    const int result = CServiceManager::GetInstance()->LogGetElement(0, 0, rows);
    if (result != 0) {
        Post(kKindWarning, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    if (!WriteExport(path, rows)) {
        // Any WriteExport failure, whether in opening or in writing, gets this same notice.
        Post(kKindWarning, tr("Failed to open file."));
        return;
    }
    Post(kKindInfo, tr("Logs exported successfully."));
}
