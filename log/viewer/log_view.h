#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <cstddef>

#include "log/log.h"

namespace kavron {

// The text area of the log viewer: shows the log's lines, read-only, wrapping long
// lines. Lines appended in one go (while a request runs, or while the window is
// hidden) are gathered and shown together when the event loop next runs, so each
// append costs a string append; very long lines are shortened for display
// (DisplayLine). The window attaches it to the log as the log's listener.
class LogView final : public QPlainTextEdit, public Log::Listener {
  Q_OBJECT

 public:
  explicit LogView(const Log& log, QWidget* parent = nullptr);

  void LineAppended(std::size_t index) override;
  void Cleared() override;

  // Shows the gathered lines now (also done by the event loop).
  void ShowPendingLines();

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  const Log& log_;
  QString pending_;           // display text of the gathered lines, joined by '\n'
  bool has_pending_ = false;  // pending_ holds at least one (maybe empty) line
  bool shows_lines_ = false;  // the document holds at least one (maybe empty) line
};

}  // namespace kavron
