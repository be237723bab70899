// bare_window TITLE: a bare Qt 6 main window with the given title and seven menus of a few
// items each, the anchor of compare_startup.sh. Runs until it is closed.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bare"));
    for (const char* name : {"File", "Edit", "Chart", "Download", "Options", "Window", "Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(name));
        for (int i = 1; i <= 4; ++i)
            menu->addAction(QStringLiteral("%1 item %2").arg(QString::fromLatin1(name)).arg(i));
    }
    window.resize(640, 480);
    window.show();
    return application.exec();
}
