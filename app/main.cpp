// kavron_client: the desktop client of the Kavron gateway.
#include <QApplication>

#include "app/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kavron::ProgramWindows windows = kavron::StartUp(app);
  if (windows.main == nullptr) return 1;
  windows.main->show();
  return QApplication::exec();
}
