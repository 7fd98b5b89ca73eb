#pragma once

#include <QList>
#include <QString>

// The open pages of one window: its tab ids in tab order and its current page id.
struct PageWindowState {
    QList<int> ids;
    int current = 0;
};

// The per-user page state of "config.ini": `LastOpenPage` holds one segment per window (the main
// window first, then each auxiliary window), each the window's tab ids joined by "_", segments joined
// by "%"; `CurrentPage` holds each window's current id in the same order.
class PageStateCodec
{
public:
    static constexpr int kOk = 0;
    static constexpr int kErrNoWindow = 1;  // nothing to encode: the main window is always there

    static int Encode(const QList<PageWindowState>& windows, QString& lastOpenPage, QString& currentPage);
    // One window per segment present in both texts. A part that is no number reads as 0; ids that
    // name no page (outside 0 to 12) and 9, which is a dialog, are dropped, and such a current id
    // becomes -1.
    static int Decode(const QString& lastOpenPage, const QString& currentPage, QList<PageWindowState>& windows);

    // Whether an id names a page that a tab can hold.
    static bool IsTabPage(int id);
};
