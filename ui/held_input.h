#pragma once

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <variant>
#include <vector>

class QEvent;
class QPointingDevice;

namespace kavron::ui {

// The operator's input to the windows, kept aside as the window system delivered it and
// handed back to the window system's queue later, in the order it came: it is then
// handled as if it had just come (shortcuts, focus, double clicks and all).
class HeldInput {
 public:
  HeldInput() = default;
  HeldInput(const HeldInput&) = delete;
  HeldInput& operator=(const HeldInput&) = delete;

  // Keeps event, which the window system delivered to window, when it is input: a key
  // press or release, a mouse button, move or wheel, or the desktop's close request. A
  // double click is not kept, since the window system makes it again from the presses.
  // A move right after a move with the same buttons replaces it. True when the event is
  // input (kept or not), which then must not reach window now.
  bool Hold(QWindow* window, const QEvent& event);

  // Whether a mouse button pressed in held input is still down: what the mouse does
  // until its release belongs to that press.
  bool HoldsPressedButtons() const { return pressed_; }

  // Hands every event held back to the window system's queue, and keeps none. A close
  // request comes out only to a window still shown then: one closed meanwhile is not
  // closed again.
  void Requeue();
  // Forgets every event held.
  void Drop();

 private:
  struct Mouse {
    const QPointingDevice* device;
    QPointF local;
    QPointF global;
    Qt::MouseButtons buttons;
    Qt::MouseButton button;
    int type;  // QEvent::Type
    Qt::KeyboardModifiers modifiers;
  };
  struct Key {
    int type;  // QEvent::Type
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scan_code;
    quint32 virtual_key;
    quint32 native_modifiers;
    QString text;
    bool auto_repeat;
    ushort count;
  };
  struct Wheel {
    const QPointingDevice* device;
    QPointF local;
    QPointF global;
    QPoint pixel_delta;
    QPoint angle_delta;
    Qt::KeyboardModifiers modifiers;
    Qt::ScrollPhase phase;
    bool inverted;
  };
  struct Close {};
  struct Event {
    QPointer<QWindow> window;
    ulong timestamp;
    std::variant<Mouse, Key, Wheel, Close> what;
  };

  void Keep(QWindow* window, ulong timestamp, std::variant<Mouse, Key, Wheel, Close> what);

  std::vector<Event> events_;
  bool pressed_ = false;
};

}  // namespace kavron::ui
