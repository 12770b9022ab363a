#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <string>

namespace kavron {

// The text a control shows, as the core's UTF-8 text: what requests, settings and
// profiles take from the window at the moment they read it.
inline std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
inline std::string Text(const QComboBox* box) { return box->currentText().toStdString(); }

}  // namespace kavron
