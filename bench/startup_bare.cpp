// The anchor of bench/run-startup-timing: a bare Qt Widgets program, built on
// its own and linking nothing but Qt, that shows what a plain program of the
// editor's size shows: a QMainWindow of 1148 x 692 with a menu bar, a
// toolbar, a list of 128 rows and a few controls.
//
// It prints the wall-clock time (nanoseconds, CLOCK_REALTIME) of main()
// entered ("main") and of its window's first image
// written to the X server ("image", taken as ServerImage.h says, as the
// program's harness takes its own) with the GUI thread's processor time by
// then ("cpu", a duration), then quits.
#include "ServerImage.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>

int main(int argc, char *argv[])
{
    const long long mainEntered = ServerImage::now();
    QApplication app(argc, argv);
    QMainWindow window;
    long long image = 0;
    long long cpu = 0;
    ServerImage::FirstImages images;
    images.kindOf = [&window](QWidget *shown) { return shown == &window ? QStringLiteral("window") : QString(); };
    images.taken = [&image, &cpu](const QString &, long long at, long long used) {
        image = at;
        cpu = used;
        QCoreApplication::exit(0);
    };
    app.installEventFilter(&images);

    window.setWindowTitle(QStringLiteral("Bare"));
    for (const char *title : {"&File", "&Edit", "&MIDI", "&View", "&Options"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 1; i <= 8; ++i)
            menu->addAction(QStringLiteral("Item %1").arg(i));
    }
    QToolBar *toolbar = window.addToolBar(QStringLiteral("Tools"));
    for (const char *caption : {"PROGRAM", "COMBO", "MULTI", "BANKS", "Write", "Piano"})
        toolbar->addAction(QString::fromLatin1(caption));
    auto *central = new QWidget;
    auto *layout = new QHBoxLayout(central);
    auto *list = new QListWidget;
    for (int i = 1; i <= 128; ++i)
        list->addItem(QStringLiteral("A%1  Program %1").arg(i, 3, 10, QLatin1Char('0')));
    layout->addWidget(list);
    auto *controls = new QVBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Name")));
    controls->addWidget(new QLineEdit(QStringLiteral("Init Program")));
    auto *category = new QComboBox;
    category->addItems({QStringLiteral("Keys"), QStringLiteral("Organs"), QStringLiteral("Strings")});
    controls->addWidget(category);
    controls->addWidget(new QSlider(Qt::Horizontal));
    controls->addWidget(new QPushButton(QStringLiteral("Send")));
    controls->addStretch();
    layout->addLayout(controls);
    window.setCentralWidget(central);
    window.resize(1148, 692);
    window.show();
    const int code = app.exec();
    if (!images.seen) {
        std::fprintf(stderr, "no image write seen: run it on an X server with the image clock loaded\n");
        return 1;
    }
    std::printf("main %lld\nimage %lld\ncpu %lld\n", mainEntered, image, cpu);
    return code;
}
