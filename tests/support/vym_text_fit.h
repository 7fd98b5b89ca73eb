#pragma once

#include <QStringList>

class QWidget;

// Where texts of a shown window do not fit, one line each naming the widget and its text: a label,
// button, check or radio box, spin box, date-time edit, combo box, line edit, group box or tab bar
// smaller than its minimum size hint (for a label that does not wrap, that is its whole text; for a
// combo box, its widest entry); a wrapping label lower than its text needs at its width; a text field
// (line edit, spin box, date-time edit, combo box) that clips the ink of a typed text's capitals or
// descenders where Qt draws it; a header section narrower than its text.
// Widgets whose object name allowCut lists (for a header, its view's name) are meant to cut.
QStringList TextFitFaults(QWidget* window, const QStringList& allowCut = {});
// Fails the test once for each of those.
void ExpectTextsFit(QWidget* window, const QStringList& allowCut = {});
