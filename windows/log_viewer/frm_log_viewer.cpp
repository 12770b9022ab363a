#include "windows/log_viewer/frm_log_viewer.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "log/log_file.h"
#include "platform/error.h"
#include "ui/dialogs.h"
#include "ui/documents_folder.h"
#include "ui/glyphs.h"
#include "ui/guarded.h"
#include "ui/panel.h"
#include "ui/window_placement.h"
#include "windows/log_viewer/log_names.h"
#include "windows/log_viewer/log_printing.h"
#include "windows/log_viewer/log_view.h"

namespace kavron {
namespace {

constexpr int kClientWidth = 703;
constexpr int kClientHeight = 372;
constexpr int kPanelHeight = 41;
constexpr int kButtonGap = 5;
constexpr int kSpeedButtonSize = 25;

const char* const kSaveTitle = "Save XML  Log";
// The file is plain text, whatever its name: offered as that first, the rich-text name
// kept for those who save it under one.
const char* const kSaveFilter = "Plain Text|*.txt|Rich Text|*.rtf";
const char* const kSaveSuffix = "txt";
const char* const kNoPrinter = "There is no default printer currently selected";

QToolButton* SpeedButton(QWidget* parent, const char* name, const QIcon& glyph, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoRaise(true);
  button->setIcon(glyph);
  button->setFixedSize(kSpeedButtonSize, kSpeedButtonSize);
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  return button;
}

}  // namespace

TfrmLogViewer::TfrmLogViewer(QWidget* parent) : QMainWindow(parent), save_folder_(ui::DocumentsFolder()) {
  setWindowTitle(QStringLiteral("Log Viewer"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));

  mnuFont = menuBar()->addMenu(QStringLiteral("&Font"));
  mnuFont->setObjectName(QStringLiteral("mnuFont"));
  mnuChange = mnuFont->addAction(QStringLiteral("C&hange"));
  mnuChange->setObjectName(QStringLiteral("mnuChange"));
  munRestore = mnuFont->addAction(QStringLiteral("&Restore"));
  munRestore->setObjectName(QStringLiteral("munRestore"));

  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  CreatePanel();
  column->addWidget(Panel1);
  Result = new LogView(log_, client);
  Result->setObjectName(QStringLiteral("Result"));
  Result->setToolTip(QStringLiteral("Double click text to clear"));
  column->addWidget(Result, 1);
  setCentralWidget(client);
  initial_font_ = Result->font();
  log_.SetListener(Result);

  ui::ConnectGuarded(Result, &LogView::doubleClicked, this, &TfrmLogViewer::ResultDblClick);
  ui::ConnectGuarded(mnuChange, &QAction::triggered, this, &TfrmLogViewer::mnuChangeClick);
  ui::ConnectGuarded(munRestore, &QAction::triggered, this, &TfrmLogViewer::munRestoreClick);
  ui::ConnectGuarded(sbtnSaveLog, &QToolButton::clicked, this, &TfrmLogViewer::sbtnSaveLogClick);
  ui::ConnectGuarded(sbtnPrint, &QToolButton::clicked, this, &TfrmLogViewer::sbtnPrintClick);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::hide);

  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

TfrmLogViewer::~TfrmLogViewer() { log_.SetListener(nullptr); }

// The buttons sit at the panel's right end, 5 pixels apart and 5 from its edge; the
// layout keeps them there as the window is resized.
void TfrmLogViewer::CreatePanel() {
  Panel1 = new ui::Panel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(kPanelHeight);
  sbtnSaveLog = SpeedButton(Panel1, "sbtnSaveLog", QIcon::fromTheme(QStringLiteral("document-save"), ui::SaveGlyph()),
                            QStringLiteral("Save log to a  file"));
  sbtnPrint = SpeedButton(Panel1, "sbtnPrint", QIcon::fromTheme(QStringLiteral("document-print"), ui::PrinterGlyph()),
                          QStringLiteral("Print log"));
  btnClose = new QPushButton(QStringLiteral("&Close"), Panel1);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  auto* row = new QHBoxLayout(Panel1);
  // The gap is measured from the panel's outer edge, its frame included.
  row->setContentsMargins(0, 0, kButtonGap - Panel1->frameWidth(), 0);
  row->setSpacing(kButtonGap);
  row->addStretch(1);
  row->addWidget(sbtnSaveLog);
  row->addWidget(sbtnPrint);
  row->addWidget(btnClose);
}

void TfrmLogViewer::ShowOrRaise(const QWidget* over) {
  if (!isVisible()) {
    Place(over);
    Result->ScrollToEnd();
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

// Moved explicitly every time, so that the desktop puts it there rather than where it
// would place a new window. The frame counts in what must stay on screen; a desktop
// that forgot it since the window was hidden, or never drew it, is taken to draw the
// frame it drew last, or the one of the window it opens over.
void TfrmLogViewer::Place(const QWidget* over) {
  QMargins margins = ui::FrameMargins(*this);
  if (margins.isNull()) margins = placed_ || over == nullptr ? frame_margins_ : ui::FrameMargins(*over);
  QRect frame = geometry().marginsAdded(margins);
  if (!placed_) {
    placed_ = true;
    if (over != nullptr) {
      frame.moveTopLeft(ui::CentredOver(*over, frame.size()));
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      frame.moveCenter(screen->availableGeometry().center());
    }
  }
  // The client area set, not the frame's corner: where a desktop has forgotten the frame
  // of a hidden window, Qt would take the corner for the client area's.
  setGeometry(ui::KeptOnScreen(frame).marginsRemoved(margins));
}

void TfrmLogViewer::hideEvent(QHideEvent* event) {
  const QMargins margins = ui::FrameMargins(*this);
  if (!margins.isNull()) frame_margins_ = margins;
  QMainWindow::hideEvent(event);
}

// Emptying the log cannot be undone, and a double click is also how one tries to select a
// word: asked first, No by default.
void TfrmLogViewer::ResultDblClick() {
  const std::size_t lines = log_.Lines().size();
  if (lines == 0) return;
  const QString question = lines == 1 ? QStringLiteral("Empty the log? Its one line is removed.")
                                      : QStringLiteral("Empty the log? Its %1 lines are removed.").arg(lines);
  if (!ui::Dialogs::Current().YesNo(this, ui::Dialogs::Icon::Warning, QStringLiteral("Log Viewer"), question,
                                    ui::Dialogs::Default::No)) {
    return;
  }
  log_.Clear();
}

// Cancel restores the initial font, as Restore does.
void TfrmLogViewer::mnuChangeClick() {
  const std::optional<QFont> chosen = ui::Dialogs::Current().ChooseFont(this, font_dialog_font_);
  if (!chosen) {
    munRestoreClick();
    return;
  }
  font_dialog_font_ = *chosen;
  Result->setFont(*chosen);
}

void TfrmLogViewer::munRestoreClick() { Result->setFont(initial_font_); }

void TfrmLogViewer::sbtnSaveLogClick() {
  const std::optional<QString> file = ui::Dialogs::Current().SaveFileName(
      this, QString::fromLatin1(kSaveTitle), save_folder_, ProposedLogFileName(clock_()),
      QString::fromLatin1(kSaveFilter), QString::fromLatin1(kSaveSuffix));
  if (!file) return;
  SaveLogFile(log_.Lines(), QFile::encodeName(*file).toStdString());
  save_folder_ = QFileInfo(*file).absolutePath();
}

// A print job needs a printer or an output file chosen in the dialog.
void TfrmLogViewer::sbtnPrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  if (!ui::Dialogs::Current().Print(this, printer)) return;
  if (printer.outputFileName().isEmpty() && QPrinterInfo::printerInfo(printer.printerName()).isNull()) {
    throw Error(kNoPrinter);
  }
  const QString title = PrintJobTitle(clock_(), QLocale::system());
  printer.setDocName(title);
  PrintLog(log_.Lines(), PrintFont(Result->font()), title, printer);
}

}  // namespace kavron
