/*
 * Stores input events as copied fields and later replays them through QWindowSystemInterface.
 * Hold() sorts an event by type and passes its fields to Keep(), which appends them to events_ or
 * merges them into a preceding mouse move. Requeue() empties the list and turns each entry back
 * into a window system event. The fields are copied because the event itself does not outlive its
 * delivery. pressed_ follows the latest mouse event stored and is reset together with the list.
 */
#include "ui/held_input.h"

#include <qpa/qwindowsysteminterface.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <type_traits>
#include <utility>

namespace kavron::ui {

namespace {

ulong Timestamp(const QInputEvent& event) { return static_cast<ulong>(event.timestamp()); }

}  // namespace

bool HeldInput::Hold(QWindow* window, const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      const auto& mouse = static_cast<const QMouseEvent&>(event);
      // buttons() is the state after the event: releasing the left button while the right is still
      // down leaves this true, and releasing the last one makes it false.
      pressed_ = mouse.buttons() != Qt::NoButton;
      Keep(window, Timestamp(mouse),
           Mouse{mouse.pointingDevice(), mouse.position(), mouse.globalPosition(), mouse.buttons(), mouse.button(),
                 mouse.type(), mouse.modifiers()});
      return true;
    }
    case QEvent::MouseButtonDblClick:
      // Leaves events_ and pressed_ as they are; true still keeps the event from the window.
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto& key = static_cast<const QKeyEvent&>(event);
      Keep(window, Timestamp(key),
           Key{key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
               key.nativeModifiers(), key.text(), key.isAutoRepeat(), static_cast<ushort>(key.count())});
      return true;
    }
    case QEvent::Wheel: {
      const auto& wheel = static_cast<const QWheelEvent&>(event);
      Keep(window, Timestamp(wheel),
           Wheel{wheel.pointingDevice(), wheel.position(), wheel.globalPosition(), wheel.pixelDelta(),
                 wheel.angleDelta(), wheel.modifiers(), wheel.phase(), wheel.inverted()});
      return true;
    }
    case QEvent::Close:
      // A close event has no timestamp; Requeue() does not read this 0.
      Keep(window, 0, Close{});
      return true;
    default:
      return false;
  }
}

void HeldInput::Keep(QWindow* window, ulong timestamp, std::variant<Mouse, Key, Wheel, Close> what) {
  const auto* move = std::get_if<Mouse>(&what);
  // Three moves in a row with the left button down leave one entry, at the last position. Only the
  // newest entry is compared, so a key or press in between starts a new one and the order holds.
  if (move != nullptr && move->type == QEvent::MouseMove && !events_.empty() && events_.back().window == window) {
    const auto* last = std::get_if<Mouse>(&events_.back().what);
    if (last != nullptr && last->type == QEvent::MouseMove && last->buttons == move->buttons) {
      events_.back() = {window, timestamp, std::move(what)};
      return;
    }
  }
  events_.push_back({window, timestamp, std::move(what)});
}

void HeldInput::Requeue() {
  using Queued = QWindowSystemInterface::AsynchronousDelivery;
  // Taken out first, so the object is already empty while the entries are handed over.
  std::vector<Event> events = std::move(events_);
  events_.clear();
  pressed_ = false;
  for (Event& event : events) {
    QWindow* window = event.window;
    // The QPointer is null once its window has been destroyed; input for it is dropped.
    if (window == nullptr) continue;
    std::visit(
        [&](auto& what) {
          using What = std::decay_t<decltype(what)>;
          if constexpr (std::is_same_v<What, Mouse>) {
            QWindowSystemInterface::handleMouseEvent<Queued>(window, event.timestamp, what.device, what.local,
                                                             what.global, what.buttons, what.button,
                                                             static_cast<QEvent::Type>(what.type), what.modifiers);
          } else if constexpr (std::is_same_v<What, Key>) {
            QWindowSystemInterface::handleExtendedKeyEvent(
                window, event.timestamp, static_cast<QEvent::Type>(what.type), what.key, what.modifiers, what.scan_code,
                what.virtual_key, what.native_modifiers, what.text, what.auto_repeat, what.count);
          } else if constexpr (std::is_same_v<What, Wheel>) {
            QWindowSystemInterface::handleWheelEvent(window, event.timestamp, what.device, what.local, what.global,
                                                     what.pixel_delta, what.angle_delta, what.modifiers, what.phase,
                                                     Qt::MouseEventNotSynthesized, what.inverted);
          } else {
            // Looked at when it comes out: a window that has closed meanwhile (the main
            // window's close deferred to the handler's end) is not closed a second time.
            QMetaObject::invokeMethod(
                qApp,
                [target = QPointer<QWindow>(window)] {
                  // Runs after Requeue() has returned, by when the window may be destroyed as well
                  // as hidden, hence a QPointer of its own.
                  if (target != nullptr && target->isVisible()) QWindowSystemInterface::handleCloseEvent(target);
                },
                Qt::QueuedConnection);
          }
        },
        event.what);
  }
}

void HeldInput::Drop() {
  events_.clear();
  // Otherwise HoldsPressedButtons() would go on reporting a press that is no longer held.
  pressed_ = false;
}

}  // namespace kavron::ui
