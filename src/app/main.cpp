// Window program entry; the main window arrives with the next piece of work.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName("Tarvelo");
    QLabel ventana("Tarvelo");
    ventana.setWindowTitle("Tarvelo");
    ventana.resize(784, 498);
    ventana.show();
    return QApplication::exec();
}
