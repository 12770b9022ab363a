#include "ui/guarded.h"

#include <QGuiApplication>
#include <deque>
#include <exception>
#include <optional>
#include <utility>

#include "platform/error.h"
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

struct Failure {
  QString message;
  QString details;
};

// Runs handler; the message and details of the exception that ended it, if one did.
std::optional<Failure> FailureOf(const std::function<void()>& handler) {
  try {
    handler();
    return std::nullopt;
  } catch (const Error& error) {
    return Failure{QString::fromUtf8(error.what()), QString::fromStdString(error.Details())};
  } catch (const std::exception& error) {
    return Failure{QString::fromUtf8(error.what()), {}};
  } catch (...) {
    return Failure{QStringLiteral("Unknown error"), {}};
  }
}

}  // namespace

bool RunGuarded(QWidget* window, const std::function<void()>& handler) {
  bool ended = true;
  {
    // The error box belongs to the handler: a close asked while it is up waits too.
    const Running running;
    if (const std::optional<Failure> failure = FailureOf(handler)) {
      ended = false;
      Dialogs::Current().DetailedMessage(window, Dialogs::Icon::Critical, QGuiApplication::applicationDisplayName(),
                                         failure->message, failure->details);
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
