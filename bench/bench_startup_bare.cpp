// The floor for the start-up benchmark: a bare Qt program showing a two-field login dialog. It
// prints the milliseconds from its process's start to the dialog's first paint, timed with the
// program's own clock, and runs until it is ended.
//
//   bench_startup_bare

#include "common/common_processclock.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace {

class PaintTimer : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::printf("login window shown %lld ms after the process started\n",
                            static_cast<long long>(MsSinceProcessStart()));
                std::fflush(stdout);
            });
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Login"));
    auto* form = new QFormLayout(&dialog);
    auto* user = new QLineEdit(&dialog);
    auto* password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("User"), user);
    form->addRow(QStringLiteral("Password"), password);
    form->addRow(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog));
    PaintTimer timer;
    dialog.installEventFilter(&timer);
    return dialog.exec();
}
