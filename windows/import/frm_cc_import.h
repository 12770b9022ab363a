#pragma once

#include <QMainWindow>
#include <QString>
#include <optional>

#include "batch/batch_import.h"
#include "windows/import/batch_lines_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kavron {

class ImportWindowHost;

namespace ui {
class StatusBar;
class UniformListView;
class StatusMessage;
}  // namespace ui

// The batch import window: loads a batch file into its list and submits the lines one
// by one through the main window's transaction submission, counting replies in its
// status bar; a confirmed cancel takes the lines sent out of the list and the file.
// Opened modeless from the main window's "&Delimited Format" item, a new one each time;
// it destroys itself when it is closed, which it refuses while a run is under way.
class TfrmccImport : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmccImport(ImportWindowHost& host, QWidget* parent = nullptr);
  ~TfrmccImport() override;

  // The status bar's panels, counted from 0.
  enum StatusPanel {
    kAcceptedPanel = 1,
    kDeclinedPanel = 3,
    kRecordPanel = 5,
    kInvalidChargeTypePanel = 7,
  };

  QWidget* Panel1;
  QLabel* Label1;
  QLabel* Label2;  // the number of lines read
  QPushButton* btnProcess;
  QPushButton* btnCancel;
  QPushButton* btnImport;
  QPushButton* btnClose;
  QCheckBox* cbkDataStream;
  QCheckBox* cbkACHFormat;
  QCheckBox* cbkACHAddenda;
  QCheckBox* cbkImpliedDecimal;
  QCheckBox* cbkComma;
  QCheckBox* cbkTab;
  QCheckBox* cbkOther;
  QLineEdit* edtOtherDelm;
  QCheckBox* cbkDouble;
  QCheckBox* cbkAllowDuplicates;
  QWidget* Panel2;
  // The lines still to be sent, from the imported file's own buffer (Lines()).
  ui::UniformListView* lbCCDataIn;
  ui::StatusBar* StatusBar;
  // Right of the status bar's panels while a run is going: the records handled over the
  // records loaded when it began. Hidden otherwise.
  QProgressBar* ProgressBar;
  // In the same place once a run has ended: how it ended.
  ui::StatusMessage* RunEnd;
  // The open dialog's set-up.
  struct {
    QString InitialDir;
  } OpenDialog;

  // The imported file and its runs: ImportFileName, Processing, CancelRequested,
  // ProcessedCount, FieldCount and the lines flagged for an invalid charge type.
  const BatchImport& Import() const { return import_; }

  // Handlers (each runs guarded).
  void FormShow();
  void btnImportClick();
  void btnProcessClick();
  void btnCancelClick();
  void btnCloseClick();
  bool FormCloseQuery() const;
  void FormClose();
  void FormResize();

  // The program is asked to stop (a stop signal): a run under way stops as after a
  // confirmed cancel, without the question, and a Process waiting for an answer sends
  // nothing.
  void StopRun();

  // The run's line format from the delimiter and quoting boxes: TAB when "Tab
  // Delimited" is ticked, else the first character of the other delimiter when "Other
  // Delimited" is, else the comma. With "Other Delimited" ticked and nothing typed the
  // run is refused (an information box says why): nothing.
  std::optional<LineFormat> DoImportSetup();
  // Asks what to do with the lines the run journal shows handled before (or with a
  // journal that cannot be trusted), with the counts and the time of the latest run;
  // false when the operator cancelled.
  bool AskResume();
  // Has the reports service settle the lines in doubt and asks about each one it
  // cannot: send it again, or skip it. False when the operator cancelled.
  bool SettleLinesInDoubt(const LineFormat& format);
  // Makes the list's lines scrollable into view: its horizontal range is the widest
  // line's width in the list's font, plus 5 pixels. The width is measured once for the
  // lines shown and the font (a resize only applies it again).
  void SetHorizontalScrollBar();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class ImportRunHost;

  void BuildPanel();
  void BuildStatusBar();
  void ConnectHandlers();
  void SetButtons(bool process, bool cancel, bool import, bool close);
  // Says in the status bar how the run ended.
  void ShowRunEnd(BatchRunEnd end);
  // The list shows the lines still to be sent.
  void ShowLines();
  // Saves the flagged lines not saved yet and says where they are, when there are any.
  void TellInvalidChargeTypesSaved();

  ImportWindowHost& host_;
  BatchImport import_;
  BatchLinesModel* lines_model_;
  // The widest line measured, and the font it was measured in; nothing when the lines
  // changed since.
  std::optional<int> widest_line_;
  QString widest_line_font_;
  bool stopping_ = false;          // StopRun() was called
  bool cancel_confirmed_ = false;  // in the run going or last ended
};

}  // namespace kavron
