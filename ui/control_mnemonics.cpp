#include "ui/control_mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QWidget>

namespace kavron::ui {
namespace {

// Watches the shortcut events of one window: an ambiguous one that a visible,
// enabled button of the window answers by its mnemonic is turned into its click.
class MnemonicFilter : public QObject {
 public:
  explicit MnemonicFilter(QWidget* window) : QObject(window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return false;
    auto* shortcut = static_cast<QShortcutEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!shortcut->isAmbiguous() || widget == nullptr || widget->window() != window_) return false;
    QAbstractButton* button = VisibleButtonFor(shortcut->key());
    if (button == nullptr) return false;
    button->setFocus(Qt::ShortcutFocusReason);
    button->animateClick();  // as a mnemonic presses a button
    return true;
  }

 private:
  QAbstractButton* VisibleButtonFor(const QKeySequence& key) const {
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
      if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == key) return button;
    }
    return nullptr;
  }

  QWidget* window_;
};

}  // namespace

void PreferControlMnemonics(QWidget* window) { qApp->installEventFilter(new MnemonicFilter(window)); }

}  // namespace kavron::ui
