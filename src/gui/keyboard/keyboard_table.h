#pragma once

#include <QString>

#include <initializer_list>

class QAbstractItemModel;
class TableViewEx;

// The look and behaviour both keyboard numbering panels give their table: the model, a no-focus
// delegate, the object name the style sheet addresses, centred headers, the leading columns' widths
// (never narrower than their titles), whole-row extended selection, no grid, no editing, hover
// tracking and a stretching last column.
void SetUpKeyboardTable(TableViewEx* table, QAbstractItemModel* model, const QString& objectName,
                        std::initializer_list<int> columnWidths);
