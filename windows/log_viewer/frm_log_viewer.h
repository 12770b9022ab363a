#pragma once

#include <QDateTime>
#include <QFont>
#include <QMainWindow>
#include <QString>
#include <functional>

#include "log/log.h"

class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace kavron {

namespace ui {
class Panel;
}
class LogView;

// The log viewer: owns the run's log and shows its lines as they come, also while it
// is hidden. Created hidden at start-up; Close (or Escape) hides it, ShowOrRaise brings
// it back. The operator can clear the log (double-click, confirmed), change the text's
// font, save the log to a file and print it.
class TfrmLogViewer : public QMainWindow {
  Q_OBJECT

 public:
  // The local date and time, asked at every save and print (tests set a fixed one).
  using Clock = std::function<QDateTime()>;

  explicit TfrmLogViewer(QWidget* parent = nullptr);
  ~TfrmLogViewer() override;

  Log& log() { return log_; }

  // Shows the window without making it modal; a visible viewer comes to the front. It
  // opens centred over over (the screen when null) the first time, then where it was
  // left, kept on screen, and at the newest line.
  void ShowOrRaise(const QWidget* over = nullptr);

  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // Handlers (each runs guarded).
  void ResultDblClick();
  void mnuChangeClick();
  void munRestoreClick();
  void sbtnSaveLogClick();
  void sbtnPrintClick();

  QMenu* mnuFont;
  QAction* mnuChange;
  QAction* munRestore;
  ui::Panel* Panel1;
  QToolButton* sbtnSaveLog;
  QToolButton* sbtnPrint;
  QPushButton* btnClose;
  LogView* Result;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void CreatePanel();
  void Place(const QWidget* over);

  Log log_;
  Clock clock_ = [] { return QDateTime::currentDateTime(); };
  QString save_folder_;                         // where the save dialog starts: the last folder saved to
  QFont initial_font_;                          // the text's font at creation, for Restore
  QFont font_dialog_font_{"MS Sans Serif", 8};  // the font dialog's next proposal
  bool placed_ = false;                         // shown before: it opens where it was left
  QMargins frame_margins_;                      // the frame's, when it was last hidden
};

}  // namespace kavron
