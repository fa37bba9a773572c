// Ploskvar: a small interactive 3D wire-frame modeller.
#include <QApplication>

#include "forms/Mainunit.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ploskvar");
    TMain main;  // creates the other forms after itself
    main.show();
    return QApplication::exec();
}
