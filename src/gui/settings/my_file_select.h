#pragma once

#include <QFileDialog>

// A file dialog titled "Import Files" without the context-help button; go() accepts it.
class myFileSelect : public QFileDialog
{
    Q_OBJECT

public:
    explicit myFileSelect(QWidget* parent = nullptr);

public Q_SLOTS:
    void go();
};
