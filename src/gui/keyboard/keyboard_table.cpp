/*
 * Gives a keyboard numbering table its model, a no-focus delegate, the object name the style sheet
 * matches, and the fixed selection, header and grid settings both panels share.
 */
#include "gui/keyboard/keyboard_table.h"

#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/table_view_ex.h"

#include <QHeaderView>

void SetUpKeyboardTable(TableViewEx* table, QAbstractItemModel* model, const QString& objectName,
                        std::initializer_list<int> columnWidths)
{
    table->setModel(model);
    auto* delegate = new QNoFocusDelegate();
    // Parented to the table so that it is deleted with the table; setItemDelegate alone does not
    // take ownership.
    delegate->setParent(table);
    table->setItemDelegate(delegate);
    table->setObjectName(objectName);
    QHeaderView* header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    int column = 0;
    // Widths go to columns 0, 1, … in list order, and later columns keep their default width. With
    // {30, 80} and a column 0 title needing 45 px, column 0 gets 45 and column 1 gets 80.
    for (const int width : columnWidths) {
        // No narrower than the header's title.
        table->setColumnWidth(column, qMax(width, header->sectionSizeHint(column)));
        ++column;
    }
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setMouseTracking(true);
}
