// Input held aside and handed back to the window system's queue: nothing of it reaches
// the window while it is held; once back, keys, clicks and the wheel run in the order
// they came, and a close request comes out only to a window still shown then.
#include <gmock/gmock.h>

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "tests/support/gui/queued_input.h"
#include "ui/held_input.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// While it is installed, what the window system delivers to a window goes into held
// (as the network wait does it).
class Holding final : public QObject {
 public:
  explicit Holding(ui::HeldInput& held) : held_(held) { qApp->installEventFilter(this); }
  ~Holding() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!receiver->isWindowType() || !event->spontaneous()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    return held_.Hold(static_cast<QWindow*>(receiver), *event);
  }

 private:
  ui::HeldInput& held_;
};

// A window with an edit and a button that records what reaches it.
class Target final : public QWidget {
 public:
  Target() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this] { seen.push_back("clicked"); });
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { seen.push_back(text.toStdString()); });
    show();
    activateWindow();
    edit->setFocus();
    QCoreApplication::processEvents();
  }

  QLineEdit* edit = new QLineEdit;
  QPushButton* button = new QPushButton("&Go");
  std::vector<std::string> seen;
  int closes = 0;

 protected:
  void wheelEvent(QWheelEvent* event) override {
    seen.push_back("wheel");
    event->accept();
  }
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    QWidget::closeEvent(event);
  }
};

void QueuedWheel(QWidget& window) {
  const QPointF at(2, 2);
  QWindowSystemInterface::handleWheelEvent(window.windowHandle(), at, window.mapToGlobal(at), QPoint(), QPoint(0, 120));
}

TEST(HeldInput, InputComesOutInItsOrderOnlyOnceRequeued) {
  Target target;
  ui::HeldInput held;
  {
    const Holding holding(held);
    QueuedKey(target, Qt::Key_A, Qt::NoModifier, "a");
    QueuedKey(target, Qt::Key_B, Qt::NoModifier, "b");
    QueuedClick(*target.button);
    QueuedWheel(target);
    QueuedKey(target, Qt::Key_G, Qt::AltModifier);  // the button's mnemonic
    QTest::qWait(300);
    EXPECT_THAT(target.seen, IsEmpty());
  }
  held.Requeue();
  QTest::qWait(300);  // a mnemonic clicks its button a moment after the key
  EXPECT_THAT(target.seen, ElementsAre("a", "ab", "clicked", "wheel", "clicked"));
}

TEST(HeldInput, ACloseRequestComesOutOnlyToAWindowStillShown) {
  for (const bool closed_meanwhile : {false, true}) {
    SCOPED_TRACE(closed_meanwhile ? "closed meanwhile" : "still shown");
    Target target;
    ui::HeldInput held;
    {
      const Holding holding(held);
      DesktopClose(target);
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(target.closes, 0);
    if (closed_meanwhile) target.close();
    const int closes = target.closes;
    held.Requeue();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(target.closes - closes, closed_meanwhile ? 0 : 1);
    EXPECT_FALSE(target.isVisible());
  }
}

}  // namespace
}  // namespace kavron::testing
