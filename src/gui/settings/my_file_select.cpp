/*
 * go() calls accept(), so connecting it to a signal closes the dialog with the accepted result.
 */
#include "gui/settings/my_file_select.h"

myFileSelect::myFileSelect(QWidget* parent) : QFileDialog(parent, QString(), QString(), QString())
{
    setWindowTitle(tr("Import Files"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void myFileSelect::go()
{
    accept();
}
