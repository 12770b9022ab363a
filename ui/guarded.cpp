#include "ui/guarded.h"

#include <QGuiApplication>
#include <deque>
#include <exception>
#include <optional>
#include <utility>

#include "ui/dialogs.h"

namespace kavron::ui {
namespace {

int handlers_running = 0;

std::deque<std::function<void()>>& ActionsAtEnd() {
  static std::deque<std::function<void()>> actions;
  return actions;
}

// Counts one handler for as long as it runs, however it ends.
class Running {
 public:
  Running() { ++handlers_running; }
  ~Running() { --handlers_running; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
};

void RunActionsAtEnd() {
  std::deque<std::function<void()>>& actions = ActionsAtEnd();
  while (handlers_running == 0 && !actions.empty()) {
    const std::function<void()> action = std::move(actions.front());
    actions.pop_front();
    action();
  }
}

// Runs handler; the message of the exception that ended it, if one did.
std::optional<QString> ErrorOf(const std::function<void()>& handler) {
  try {
    handler();
    return std::nullopt;
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

}  // namespace

bool RunGuarded(QWidget* window, const std::function<void()>& handler) {
  bool ended = true;
  {
    // The error box belongs to the handler: a close asked while it is up waits too.
    const Running running;
    if (const std::optional<QString> message = ErrorOf(handler)) {
      ended = false;
      Dialogs::Current().Message(window, Dialogs::Icon::Critical, QGuiApplication::applicationDisplayName(), *message);
    }
  }
  RunActionsAtEnd();
  return ended;
}

bool HandlerRunning() { return handlers_running > 0; }

void WhenHandlersEnd(std::function<void()> action) {
  ActionsAtEnd().push_back(std::move(action));
  RunActionsAtEnd();
}

}  // namespace kavron::ui
