#pragma once

#include <QList>
#include <QString>

class QAction;
class QTableView;

// What the two cloud device tabs do alike: their messages, the web configuration (right 700 for the
// device), the restart of the one checked device, and the row menu of an on-line device.
class CloudTabCommon
{
public:
    static constexpr int kKindRefusal = 0;
    static constexpr int kKindHint = 1;

    static void Post(int kind, const QString& text);
    // "Please select a device." unless exactly one id is checked.
    static bool RequireOne(const QList<int>& checked);
    // Right 700 for the device, then its web configuration page; without the right the text of 2026.
    static void RemoteConfig(int deviceId);
    // Asks, then restarts the checked device; a failure's text is posted.
    static void Restart(const QList<int>& checked);
    // The menu with both actions at the cursor, for an on-line device only.
    static void ShowMenu(bool online, QAction* configure, QAction* restart);
    // The view's column widths; a column never narrower than its header's title.
    static void SetColumnWidths(QTableView* view, const QList<QPair<int, int>>& widths);
};
