// The import window's handlers: showing, importing a file, a run with its three ends,
// the cancel, closing, and keeping the list scrollable and the buttons in place.
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

#include "batch/batch_messages.h"
#include "batch/journal_messages.h"
#include "ui/dialogs.h"
#include "ui/guarded.h"
#include "ui/pump.h"
#include "ui/status_message.h"
#include "ui/uniform_list_view.h"
#include "windows/import/frm_cc_import.h"
#include "windows/import/import_run_host.h"
#include "windows/import/import_window_host.h"

namespace kavron {
namespace {

constexpr const char* kCaption = "Import Credit Card Delimited Batches";
constexpr const char* kOpenTitle = "Open";
constexpr const char* kOpenFilter = "Test Files (*.ccdata)|*.ccdata|All Files|*.*";
constexpr const char* kNoOtherDelimiter =
    "\"Other Delimited\" is ticked, but no delimiter is typed beside it.\r\n"
    "Type the delimiter character, or tick another delimiter.";
constexpr int kListItemHeight = 16;
// The width a line needs beyond its text.
constexpr int kScrollMargin = 5;
// Import and Close keep this distance from the panel's right edge.
constexpr int kRightMargin = 5;

}  // namespace

void TfrmccImport::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt also sends show events that come from the window system, as when a minimised window is
  // restored. Those are skipped, since FormShow would put the line count back to 0 and disable
  // Process with a file loaded.
  if (!event->spontaneous()) ui::RunGuarded(this, [this] { FormShow(); });
}

void TfrmccImport::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  // Flagged lines that could not be saved keep the window open, so that they are not lost.
  event->setAccepted(ui::RunGuarded(this, [this] { FormClose(); }));
}

void TfrmccImport::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ui::RunGuarded(this, [this] { FormResize(); });
}

void TfrmccImport::FormShow() {
  OpenDialog.InitialDir = host_.FileFolder();
  setWindowTitle(kCaption);
  Label2->setText("0");
  // Process stays disabled until btnImportClick has loaded a file.
  SetButtons(false, false, true, true);
}

void TfrmccImport::btnImportClick() {
  const std::optional<QString> file = ui::Dialogs::Current().OpenFileName(
      this, QString::fromLatin1(kOpenTitle), OpenDialog.InitialDir, QString::fromLatin1(kOpenFilter));
  if (!file) {
    Label2->setText("0");
    return;
  }
  OpenDialog.InitialDir = QFileInfo(*file).absolutePath();
  // Must come before Import: the flagged lines belong to the file still held in import_. If the
  // saving throws, the new file is not loaded and the list stays as it was.
  TellInvalidChargeTypesSaved();
  import_.Import(QFile::encodeName(*file).toStdString(), host_.Journals());
  setWindowTitle(QFileInfo(*file).fileName() + " - " + kCaption);
  RunEnd->Show(QString());
  // ShowLines drops the measured width, so it has to precede SetHorizontalScrollBar; the other way
  // round, the list would keep the previous file's width.
  ShowLines();
  SetHorizontalScrollBar();
  Label2->setText(QString::number(import_.Lines().size()));
  btnProcess->setEnabled(true);
  // What earlier runs sent is told before anything is sent; a cancel here leaves the
  // question for Process.
  if (import_.ResumeChoicePending()) AskResume();
}

bool TfrmccImport::AskResume() {
  const BatchJournal& journal = import_.Journal();
  ui::Dialogs& dialogs = ui::Dialogs::Current();
  // With a problem in the journal, skipping is not offered, because its account of the lines
  // handled cannot be relied on.
  if (!journal.Problem().empty()) {
    const std::string text = journal.Problem() + ".\r\n" + std::string(kUntrustedJournal) +
                             "\r\n\r\nSend every line (the journal is kept aside under another name), or cancel?";
    // Choice gives the position of the button pressed. Anything but 0 counts as a cancel, so
    // sending it all takes an explicit answer.
    if (dialogs.Choice(this, ui::Dialogs::Icon::Warning, QStringLiteral("Warning"), QString::fromStdString(text),
                       {QStringLiteral("Send &every line"), QStringLiteral("Cancel")}, 1, 1) != 0) {
      return false;
    }
    import_.ChooseResume(ResumeChoice::kSendAll);
    return true;
  }
  const std::string text = EarlierRunSummary(journal.Review()) + "\r\n\r\n" + std::string(kResumeQuestion);
  const int button = dialogs.Choice(
      this, ui::Dialogs::Icon::Warning, QStringLiteral("Warning"), QString::fromStdString(text),
      {QStringLiteral("&Skip lines sent"), QStringLiteral("Send &every line"), QStringLiteral("Cancel")}, 0, 2);
  // Returns before ChooseResume, so the question stays pending and btnProcessClick asks it again.
  if (button == 2) return false;
  import_.ChooseResume(button == 0 ? ResumeChoice::kSkipHandled : ResumeChoice::kSendAll);
  return true;
}

// Runs before the run itself and needs its line format. The operator is asked only about the lines
// that SettleInDoubt hands back; with none, the result is true without a question.
bool TfrmccImport::SettleLinesInDoubt(const LineFormat& format) {
  const std::vector<UnsettledLine> unsettled = import_.SettleInDoubt(host_, format);
  for (const UnsettledLine& line : unsettled) {
    // The index counts from 0 and the operator sees records from 1: index 4 is shown as record 5.
    const std::string text = InDoubtMessage(static_cast<std::int32_t>(line.index + 1),
                                            import_.Journal().Review().lines.at(line.index), line.reason) +
                             "\r\n\r\nSend it again, or skip it (taken as sent)?";
    const int button = ui::Dialogs::Current().Choice(
        this, ui::Dialogs::Icon::Warning, QStringLiteral("Warning"), QString::fromStdString(text),
        {QStringLiteral("Send &again"), QStringLiteral("S&kip it"), QStringLiteral("Cancel")}, 1, 2);
    // Answers given for earlier lines have already gone to DecideInDoubt; this line and those
    // after it stay undecided, and btnProcessClick ends without a run.
    if (button == 2) return false;
    import_.DecideInDoubt(line.index, button == 0);
  }
  return true;
}

std::optional<LineFormat> TfrmccImport::DoImportSetup() {
  LineFormat format;
  // Tab wins when both boxes are ticked, and the text typed for the other delimiter is then not
  // looked at.
  if (cbkTab->isChecked()) {
    format.delimiter = '\t';
  } else if (cbkOther->isChecked()) {
    const std::string other = edtOtherDelm->text().toStdString();
    if (other.empty()) {
      ui::Dialogs::Current().Message(this, ui::Dialogs::Icon::Information, QStringLiteral("Information"),
                                     QString::fromLatin1(kNoOtherDelimiter));
      edtOtherDelm->setFocus();
      return std::nullopt;
    }
    format.delimiter = other.front();
  }
  format.quoted = cbkDouble->isChecked();
  return format;
}

// The format comes first because settling needs it, then the questions, then the run. Each early
// return happens before Run is called. While Run is going, run_host pumps events, so
// btnCancelClick and StopRun can be entered with this handler still on the stack.
void TfrmccImport::btnProcessClick() {
  const std::optional<LineFormat> format = DoImportSetup();
  if (!format) return;
  if (import_.ResumeChoicePending() && !AskResume()) return;
  if (!SettleLinesInDoubt(*format)) return;
  // Asked to stop while a question was up.
  if (stopping_) return;
  ImportRunHost run_host(*this);
  const ui::PumpIntervalScope batch_pace(ui::kBatchPumpIntervalMs);
  // The progress bar, shown while sending, goes however the run ends.
  const struct HideProgress {
    QProgressBar* bar;
    ~HideProgress() { bar->hide(); }
  } hide_progress{ProgressBar};
  // Cleared before Run, since a cancel during the run sets it. A value left from an earlier run
  // would make ShowRunEnd report a failure as a cancel.
  cancel_confirmed_ = false;
  const BatchRunEnd end =
      import_.Run(host_, run_host, {.format = *format, .allow_duplicates = cbkAllowDuplicates->isChecked()});
  ShowRunEnd(end);
  switch (end) {
    case BatchRunEnd::kNotStarted:
      return;
    case BatchRunEnd::kAllSent:
      ShowLines();
      SetButtons(false, false, true, true);
      return;
    case BatchRunEnd::kStopped:
      // The list is not refreshed, as this end leaves the file unchanged; Process is enabled so
      // that the run can be started again.
      SetButtons(true, false, true, true);
      return;
    case BatchRunEnd::kCancelled:
      ShowLines();
      lbCCDataIn->repaint();
      // The lines handled have left the list (and the file): the count is of those left.
      Label2->setText(QString::number(import_.Lines().size()));
      // Process is offered again only if lines are left to send.
      SetButtons(!import_.Lines().empty(), false, true, true);
      return;
  }
}

void TfrmccImport::ShowRunEnd(BatchRunEnd end) {
  ProgressBar->hide();  // first: the two never take room side by side
  RunEnd->show();
  // Handled records count from 1, so the record that stopped a run is one further. With 40
  // handled, a stop reads "before record 41", a confirmed cancel "after record 40" and a failure
  // "at record 41".
  const std::int32_t handled = import_.ProcessedCount();
  const QString left = QStringLiteral("%1 left to send.").arg(import_.Lines().size());
  switch (end) {
    case BatchRunEnd::kNotStarted:
      RunEnd->Show(QStringLiteral("Not started: nothing was sent."));
      return;
    case BatchRunEnd::kAllSent:
      RunEnd->Show(QStringLiteral("Done: all %1 records handled.").arg(handled));
      return;
    case BatchRunEnd::kStopped:
      RunEnd->Show(QStringLiteral("Stopped before record %1; the file is unchanged.").arg(handled + 1));
      return;
    case BatchRunEnd::kCancelled:
      // This end covers both a confirmed cancel and a failure; the flag tells them apart.
      RunEnd->Show(cancel_confirmed_ ? QStringLiteral("Cancelled after record %1: ").arg(handled) + left
                                     : QStringLiteral("Failed at record %1: ").arg(handled + 1) + left);
      return;
  }
}

void TfrmccImport::btnCancelClick() {
  ImportRunHost run_host(*this);
  // When the request is not taken up, the run goes on and Cancel stays enabled.
  if (!import_.RequestCancel(run_host)) return;
  cancel_confirmed_ = true;
  btnCancel->setEnabled(false);
}

void TfrmccImport::StopRun() {
  // Set even when no run is under way: btnProcessClick tests it after its questions, before
  // starting the run.
  stopping_ = true;
  if (!import_.Cancel()) return;
  cancel_confirmed_ = true;
  btnCancel->setEnabled(false);
}

void TfrmccImport::btnCloseClick() { close(); }

// The window destroys itself on closing, while a run still uses it from btnProcessClick further
// down the stack; hence the refusal.
bool TfrmccImport::FormCloseQuery() const { return !import_.Processing(); }

void TfrmccImport::FormClose() { TellInvalidChargeTypesSaved(); }

void TfrmccImport::FormResize() {
  SetHorizontalScrollBar();
  // Panel1 spans the window; its own width is not laid out yet when the window is first shown.
  const int right = width() - kRightMargin;
  btnImport->move(right - btnImport->width(), btnImport->y());
  btnClose->move(right - btnClose->width(), btnClose->y());
}

void TfrmccImport::SetHorizontalScrollBar() {
  const QFont& font = lbCCDataIn->font();
  // Measuring goes through the lines, so it is repeated only after ShowLines or a font change, not
  // on each resize.
  if (!widest_line_ || widest_line_font_ != font.key()) {
    widest_line_ = WidestRow(lines_model_->Lines(), font);
    widest_line_font_ = font.key();
  }
  const QSize grid(*widest_line_ + kScrollMargin, kListItemHeight);
  // A widest line of 300 pixels gives cells of 305 by 16. Setting the grid makes the view lay out
  // its items again, so an unchanged size is not set.
  if (lbCCDataIn->gridSize() != grid) lbCCDataIn->setGridSize(grid);
}

// Sets all four together, so that no button keeps its state from an earlier phase;
// ImportRunHost::ShowRunning uses it to leave just Cancel enabled.
void TfrmccImport::SetButtons(bool process, bool cancel, bool import, bool close) {
  btnProcess->setEnabled(process);
  btnCancel->setEnabled(cancel);
  btnImport->setEnabled(import);
  btnClose->setEnabled(close);
}

void TfrmccImport::ShowLines() {
  lines_model_->SetLines(import_.Lines());
  // Marks the width as out of date; the measuring waits for the next SetHorizontalScrollBar.
  widest_line_.reset();
}

// Called before another file replaces this one and when the window closes. An empty result means
// there is nothing to tell, and no box appears.
void TfrmccImport::TellInvalidChargeTypesSaved() {
  const std::string saved = import_.SaveInvalidChargeTypeLines();
  if (saved.empty()) return;
  ui::Dialogs::Current().Message(this, ui::Dialogs::Icon::Information, QStringLiteral("Information"),
                                 QString::fromStdString(std::string(kInvalidChargeTypesSaved) + saved));
}

}  // namespace kavron
