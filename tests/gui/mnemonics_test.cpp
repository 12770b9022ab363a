// The keyboard mnemonics of every window: no two that can answer at the same time share
// a key, and the ones the operator needs are there.
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <map>
#include <set>

#include "form1_fixture.h"
#include "ui/dialogs.h"
#include "windows/test_data_options/test_data_options_dialog.h"

namespace kavron::testing {
namespace {

using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

struct Mnemonic {
  std::string key;   // as "Alt+U"
  std::string text;  // the caption it comes from
};

std::string KeyOf(const QString& text) { return QKeySequence::mnemonic(text).toString().toStdString(); }

// The page of a page control that widget lies on; nullptr outside every page.
const QWidget* PageOf(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    const QWidget* parent = w->parentWidget();
    if (qobject_cast<const QStackedWidget*>(parent) != nullptr &&
        qobject_cast<const QTabWidget*>(parent->parentWidget()) != nullptr) {
      return w;
    }
  }
  return nullptr;
}

// Whether widget belongs to window and not to a window of its own among window's
// children (an import window is the main window's child); a menu belongs to the window
// of the control it drops from.
bool Of(const QWidget& window, const QWidget* widget) {
  while (qobject_cast<const QMenu*>(widget) != nullptr && widget->parentWidget() != nullptr)
    widget = widget->parentWidget();
  return widget->window() == &window;
}

template <class T>
std::vector<T*> ChildrenOf(QWidget& window) {
  std::vector<T*> children;
  for (T* child : window.findChildren<T*>()) {
    if (Of(window, child)) children.push_back(child);
  }
  return children;
}

// Every mnemonic of window's controls, by the page it lies on (nullptr: the window's own,
// always there): buttons and check boxes, group titles, labels of a buddy, page tabs and
// the menu bar's menus. Hidden controls count, since they may be shown with the others.
std::map<const QWidget*, std::vector<Mnemonic>> ControlMnemonics(QWidget& window) {
  std::map<const QWidget*, std::vector<Mnemonic>> by_page;
  const auto add = [&by_page](const QWidget* control, const QString& text) {
    if (const std::string key = KeyOf(text); !key.empty())
      by_page[PageOf(control)].push_back({key, text.toStdString()});
  };
  for (const QAbstractButton* button : ChildrenOf<QAbstractButton>(window)) add(button, button->text());
  for (const QGroupBox* group : ChildrenOf<QGroupBox>(window)) add(group, group->title());
  for (const QLabel* label : ChildrenOf<QLabel>(window)) {
    if (label->buddy() != nullptr) add(label, label->text());
  }
  for (const QTabBar* tabs : ChildrenOf<QTabBar>(window)) {
    for (int i = 0; i < tabs->count(); ++i) add(tabs, tabs->tabText(i));
  }
  for (const QMenuBar* bar : ChildrenOf<QMenuBar>(window)) {
    for (const QAction* menu : bar->actions()) add(bar, menu->text());
  }
  return by_page;
}

// Two mnemonics with one key among those that can answer together: the window's own with
// each page's, and the items of each menu.
std::vector<std::string> Clashes(QWidget& window) {
  std::vector<std::vector<Mnemonic>> groups;
  const auto by_page = ControlMnemonics(window);
  const std::vector<Mnemonic> own = by_page.contains(nullptr) ? by_page.at(nullptr) : std::vector<Mnemonic>{};
  groups.push_back(own);
  for (const auto& [page, mnemonics] : by_page) {
    if (page == nullptr) continue;
    std::vector<Mnemonic> group = own;
    group.insert(group.end(), mnemonics.begin(), mnemonics.end());
    groups.push_back(group);
  }
  for (const QMenu* menu : ChildrenOf<QMenu>(window)) {
    std::vector<Mnemonic> items;
    for (const QAction* action : menu->actions()) {
      if (const std::string key = KeyOf(action->text()); !key.empty())
        items.push_back({key, action->text().toStdString()});
    }
    groups.push_back(items);
  }
  std::set<std::string> clashes;
  for (const std::vector<Mnemonic>& group : groups) {
    std::map<std::string, std::string> seen;
    for (const Mnemonic& m : group) {
      const auto [at, fresh] = seen.emplace(m.key, m.text);
      if (!fresh && at->second != m.text) clashes.insert(m.key + ": " + at->second + " / " + m.text);
    }
  }
  return {clashes.begin(), clashes.end()};
}

// Every key of the window's mnemonics, menu items included.
std::set<std::string> AllKeys(QWidget& window) {
  std::set<std::string> keys;
  for (const auto& [page, mnemonics] : ControlMnemonics(window)) {
    for (const Mnemonic& m : mnemonics) keys.insert(m.key);
  }
  for (const QMenu* menu : ChildrenOf<QMenu>(window)) {
    for (const QAction* action : menu->actions()) {
      if (const std::string key = KeyOf(action->text()); !key.empty()) keys.insert(key);
    }
  }
  return keys;
}

// The desktop's message box that show shows, looked at while it is up.
void WithMessageBox(const std::function<void()>& show, const std::function<void(QMessageBox&)>& look) {
  bool looked = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    look(*box);
    looked = true;
    box->accept();
  });
  show();
  EXPECT_TRUE(looked);
}

class Mnemonics : public Form1Test {};

TEST_F(Mnemonics, NoWindowHasTwoMnemonicsOnOneKey) {
  TForm1& main = Show();
  main.mnuDelimitedFormat->trigger();
  TfrmccImport* import = main.findChildren<TfrmccImport*>(Qt::FindDirectChildrenOnly).back();
  TestDataOptionsDialog options(&main);
  const struct {
    const char* window;
    QWidget* widget;
    std::vector<std::string> keys;  // among them the ones "Options" and "Update" were given
  } cases[] = {
      {"main window", &main, {"Alt+O", "Alt+U", "Alt+S", "Alt+C", "Alt+R", "Alt+T", "Alt+A", "Alt+P"}},
      {"import window", import, {"Alt+P", "Alt+A", "Alt+I", "Alt+C"}},
      {"log viewer", windows().log_viewer.get(), {"Alt+F", "Alt+H", "Alt+R", "Alt+C"}},
      {"test data options", &options, {"Alt+Y", "Alt+N"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    EXPECT_THAT(Clashes(*c.widget), IsEmpty());
    EXPECT_THAT(AllKeys(*c.widget), IsSupersetOf(c.keys));
  }
}

// The error box with details and the question box, as the desktop shows them.
TEST(MessageBoxMnemonics, NoMessageBoxHasTwoMnemonicsOnOneKey) {
  const struct {
    const char* box;
    std::function<void()> show;
    std::vector<std::string> keys;
  } cases[] = {
      {"error with details",
       [] {
         ui::Dialogs::Current().DetailedMessage(nullptr, ui::Dialogs::Icon::Critical, "Kavron",
                                                "Couldn't connect to server", "URL: http://127.0.0.1:9/x");
       },
       {"Alt+D"}},
      {"question",
       [] {
         ui::Dialogs::Current().YesNo(nullptr, ui::Dialogs::Icon::Warning, "Warning", "Go on?",
                                      ui::Dialogs::Default::No);
       },
       {"Alt+Y", "Alt+N"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    WithMessageBox(c.show, [&c](QMessageBox& box) {
      EXPECT_THAT(Clashes(box), IsEmpty());
      EXPECT_THAT(AllKeys(box), IsSupersetOf(c.keys));
    });
  }
}

}  // namespace
}  // namespace kavron::testing
