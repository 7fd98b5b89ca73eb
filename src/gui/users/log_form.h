#pragma once

#include "gui/common/module_table.h"
#include "gui/common/page_form.h"
#include "gui/users/log_paging.h"
#include "gui/users/log_query.h"

#include <QList>
#include <QModelIndex>
#include <QString>

#include <functional>

class CLogBean;
class LogModel;
class QIntValidator;

namespace Ui {
class LogForm;
}

// The operation log page (page id 7): the rows of the operation log the session may see (all of them
// for the Super Administrator, an Administrator's own and every Operator's, an Operator's own),
// filtered by type, module, user, result, device name and time, paged, exported as CSV and shown one by
// one in the details dialog. Every showing and every login starts again from the unfiltered rows.
class LogForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kLogPage;

    // Chooses the export's file; tests put a function in its place (empty: the file dialog).
    // Arguments: parent, caption, proposed name, filter; an empty result exports nothing.
    using FileChooser = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
    static void SetFileChooser(FileChooser chooser);

    explicit LogForm(QWidget* parent = nullptr);
    ~LogForm() override;

    // Clears every filter box and lists the rows the new user may see.
    void ResetForUser() override;

    static QString LogTypeText(int type);
    static QString LogModuleText(int module);

    // Adds the visibility rule to the condition and counts; then the first page.
    void QueryLog(const QString& condition);

    const QList<CLogBean>& Rows() const { return m_oRows; }
    const LogPaging& Paging() const { return m_oPaging; }
    LogModel* Model() const { return m_pModel; }

public Q_SLOTS:
    void on_queryBtn_clicked();
    void on_resetBtn_clicked();
    void on_detailInfoBtn_clicked();
    void readTableData_slot(const QModelIndex& index);
    void on_firstPageBtn_clicked();
    void on_prevBtn_clicked();
    void on_nextBtn_clicked();
    void on_lastBtn_clicked();
    void on_refeshBtn_clicked();
    void on_exportBtn_clicked();
    void setCurrentPage();
    void on_cbxPage_currentIndexChanged(int index);
    void mouseEnterLogView(QModelIndex index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitControls();
    void Reset();
    LogQuery Filters() const;
    void Post(int kind, const QString& text) const;
    // Writes the rows with a header line; false when the file could not be written whole.
    bool WriteExport(const QString& path, const std::list<CLogBean>& rows) const;

    Ui::LogForm* m_ui;
    QList<CLogBean> m_oRows;
    LogModel* m_pModel = nullptr;
    QIntValidator* m_pValidator = nullptr;
    LogPaging m_oPaging;
};
