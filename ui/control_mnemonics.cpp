#include "ui/control_mnemonics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace kavron::ui {
namespace {

// A key press reaches a control only when no shortcut took it: a mnemonic's Alt and
// letter, seen here, answer none.
class AltKeyFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl with Alt is AltGr on some keyboards, which types characters.
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (!modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::ControlModifier)) return false;
    if (key->text().isEmpty() || !key->text().front().isPrint()) return false;
    if (qobject_cast<QMenu*>(watched) != nullptr || qobject_cast<QMenuBar*>(watched) != nullptr) return false;
    if (!watched->isWidgetType()) return false;
    QApplication::beep();
    return true;
  }
};

}  // namespace

void KeepAltKeysOutOfControls() {
  static AltKeyFilter* const filter = [] {
    auto* installed = new AltKeyFilter(qApp);
    qApp->installEventFilter(installed);
    return installed;
  }();
  static_cast<void>(filter);
}

}  // namespace kavron::ui
