#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

#include <list>

class CCruiseBean;
class CResourceBean;
class TableRowData;

namespace Ui {
class LivePatrolRoute;
}

// The patrol route editor: number, name and a table of preset steps of one route of a PTZ camera.
// OK writes the route to the camera and hands the host its display text "number[name]"; nothing is
// written before that. The host (the Set patrol dialog of the PTZ panel) calls SetCamera, sets
// m_strRouteText (empty for a new route) and LoadRoute, in that order, once.
class LivePatrolRoute : public QDialog
{
    Q_OBJECT

public:
    explicit LivePatrolRoute(QWidget* parent = nullptr);
    ~LivePatrolRoute() override;

    // compact: route numbers 1 to 4 named by their number, at most 8 steps (device types 33, 49, 99).
    int SetCamera(int devId, bool compact);
    // Reads the presets and, for an existing route, its steps; the first failing result is
    // returned after its text was posted.
    int LoadRoute();

    int GetRowCount() const { return m_nRowCount; }
    int GetRouteNumber() const { return m_nRouteNumber; }
    QString GetRouteName() const { return m_strRouteName; }
    bool IsCompact() const { return m_bCompact; }
    TableRowData* GetRow(int index) const;

    // The route to edit, "number[name]" in the panel's numbering; empty asks for a new route.
    QString m_strRouteText;

Q_SIGNALS:
    void sendPatrolRoute(QString routeText);
    void closeDlg();

public Q_SLOTS:
    void on_btnAddRoute_clicked();
    void on_btnDelRoute_clicked();
    void on_btnUp_clicked();
    void on_btnDown_clicked();
    void on_btnTop_clicked();
    void on_btnBottom_clicked();
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void widgetHeaderClicked(int column);

protected:
    // Inside the Set patrol dialog the editor is a page: Escape cancels the whole dialog, and Return
    // presses no button, so neither hides the page alone or adds a row.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int FillRows(const CCruiseBean& route);
    TableRowData* NewRow();
    int InsertRow(int index, TableRowData* row);
    int GetSelectedRow();
    int SwapRows(int a, int b);
    int ReadRow(TableRowData& row, int index) const;
    void PostError(const QString& text) const;

    Ui::LivePatrolRoute* m_ui;
    int m_nRowCount = 0;
    QList<TableRowData*> m_oRows;  // owned; entry i is table row i
    int m_nDevId = -1;
    std::list<CResourceBean> m_oPresets;
    QString m_strRouteName;
    int m_nRouteNumber = -1;
    bool m_bCompact = false;
};
