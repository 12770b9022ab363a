#include "ui/guarded.h"

#include <QGuiApplication>
#include <exception>

#include "ui/dialogs.h"

namespace kavron::ui {

bool RunGuarded(QWidget* window, const std::function<void()>& handler) {
  QString message;
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    message = QString::fromUtf8(error.what());
  } catch (...) {
    message = QStringLiteral("Unknown error");
  }
  Dialogs::Current().Message(window, Dialogs::Icon::Critical, QGuiApplication::applicationDisplayName(), message);
  return false;
}

}  // namespace kavron::ui
