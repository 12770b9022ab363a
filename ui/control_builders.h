#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>
#include <span>
#include <string_view>
#include <utility>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;

// Small builders of a window's controls, shared by the program's windows.
namespace kavron::ui {

class ComboBox;

// A control created with args whose objectName is name: the window's member name,
// by which tests find it.
template <class T, class... Args>
T* Named(const char* name, Args&&... args) {
  auto* widget = new T(std::forward<Args>(args)...);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A caption: the windows' labels are bold.
QLabel* Caption(const QString& text);
QLabel* NamedCaption(const char* name, const QString& text);

// An edit that shows every character as an asterisk (passwords and keys).
QLineEdit* MaskedEdit(const char* name);

// An edit the operator reads and copies from but does not type into: drawn on the
// window's background, not the edits' white, and passed over by Tab.
QLineEdit* ReadOnlyEdit(const char* name);

// A drop-down list with editable text holding items, none selected.
ComboBox* DropDown(const char* name, const QStringList& items);

// Caps a short field's width at what characters digits need (with its frame, and a
// drop-down list's button), so that it stays narrow as the window grows. Call once the
// field has the window's font.
void LimitWidthTo(QLineEdit* edit, int characters);
void LimitWidthTo(QComboBox* box, int characters);

// A menu item added to menu.
QAction* NamedAction(QMenu* menu, const char* name, const QString& text);

// Tight margins and spacing, for a page that holds many controls in little height.
template <class Layout>
Layout* Compact(Layout* layout) {
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  return layout;
}

// The core's UTF-8 list texts as a control's items.
QStringList Items(std::span<const std::string_view> texts);

}  // namespace kavron::ui
