/*
 * Converts each window's tab ids and current id to and from the two text values of the page state.
 * Encode joins ids with "_" per window and windows with "%"; Decode splits both texts, pairs the
 * segments by position and drops every id that IsTabPage rejects.
 */
#include "gui/app/page_state_codec.h"

#include <QStringList>

#include <algorithm>

namespace {
constexpr int kLastPage = 12;
constexpr int kSysConfigPage = 9;

int ToId(const QString& part)
{
    bool ok = false;
    const int id = part.toInt(&ok);
    // Any part that is no integer, an empty one included, reads as 0, which is itself a tab page.
    return ok ? id : 0;
}

QString Join(const QList<int>& ids)
{
    QStringList parts;
    for (const int id : ids) {
        parts << QString::number(id);
    }
    return parts.join(QLatin1Char('_'));
}
}  // namespace

bool PageStateCodec::IsTabPage(int id)
{
    // For example, 0 to 8 and 10 to 12 pass, while -1, 9 and 13 fail.
    return id >= 0 && id <= kLastPage && id != kSysConfigPage;
}

int PageStateCodec::Encode(const QList<PageWindowState>& windows, QString& lastOpenPage, QString& currentPage)
{
    if (windows.isEmpty()) {
        return kErrNoWindow;
    }
    QStringList open;
    QStringList current;
    for (const PageWindowState& window : windows) {
        open << Join(window.ids);
        current << QString::number(window.current);
    }
    // Example: windows {ids [1,2], current 2} and {ids [], current 0} give "1_2%" and "2%0".
    lastOpenPage = open.join(QLatin1Char('%'));
    currentPage = current.join(QLatin1Char('%'));
    return kOk;
}

int PageStateCodec::Decode(const QString& lastOpenPage, const QString& currentPage, QList<PageWindowState>& windows)
{
    windows.clear();
    const QStringList currents = currentPage.split(QLatin1Char('%'), Qt::KeepEmptyParts);
    const QStringList segments = lastOpenPage.split(QLatin1Char('%'), Qt::KeepEmptyParts);
    // Windows are paired by position and a surplus segment in either text is dropped: "1_2%3" with
    // "2" gives one window.
    const int count = std::min(currents.size(), segments.size());
    for (int j = 0; j < count; ++j) {
        PageWindowState window;
        for (const QString& part : segments[j].split(QLatin1Char('_'), Qt::KeepEmptyParts)) {
            const int id = ToId(part);
            if (IsTabPage(id)) {
                window.ids << id;
            }
        }
        const int current = ToId(currents[j]);
        // The current id is checked only against the page range, not against the window's own ids.
        window.current = IsTabPage(current) ? current : -1;
        windows << window;
    }
    return kOk;
}
