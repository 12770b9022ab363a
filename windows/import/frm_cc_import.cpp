// The import window's construction: the top panel with its buttons and boxes, the list
// of lines, the status bar, and the wiring of the handlers.
#include "windows/import/frm_cc_import.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/control_builders.h"
#include "ui/guarded.h"
#include "ui/network_wait_pump.h"
#include "ui/status_bar.h"
#include "ui/status_message.h"
#include "ui/uniform_list_view.h"
#include "windows/import/import_window_host.h"

namespace kavron {

using ui::Named;

namespace {

constexpr int kClientWidth = 634;
constexpr int kClientHeight = 401;
constexpr int kMinimumWidth = 530;
constexpr int kMinimumHeight = 348;
constexpr int kPanelHeight = 131;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kBoxHeight = 17;
constexpr int kListFontPixels = 13;
// The least width of the progress bar and the run's message right of the status panels.
constexpr int kLeastEndWidth = 16;
constexpr int kColumnGap = 4;
// The columns of check boxes, and the other delimiter's entry right of "Other Delimited".
constexpr int kOptionsLeft = 175;
constexpr int kDelimitersLeft = 298;
constexpr int kOtherDelimiterLeft = 401;

QPushButton* GlyphButton(QWidget* parent, const char* name, const QString& caption, QStyle::StandardPixmap glyph,
                         int left, int top) {
  auto* button = Named<QPushButton>(name, caption, parent);
  button->setIcon(parent->style()->standardIcon(glyph));
  button->setGeometry(left, top, kButtonWidth, kButtonHeight);
  return button;
}

// A check box as wide as its caption.
QCheckBox* Box(QWidget* parent, const char* name, const QString& caption, int left, int top) {
  auto* box = Named<QCheckBox>(name, caption, parent);
  box->setGeometry(left, top, box->sizeHint().width(), kBoxHeight);
  return box;
}

// The left edge of a column of controls: where the window puts it, or further right when
// a font wider than the window was laid out for leaves the controls before it no room.
int ColumnLeft(int planned, std::initializer_list<const QWidget*> before) {
  int left = planned;
  for (const QWidget* control : before) left = std::max(left, control->geometry().right() + 1 + kColumnGap);
  return left;
}

}  // namespace

TfrmccImport::TfrmccImport(ImportWindowHost& host, QWidget* parent) : QMainWindow(parent), host_(host) {
  setObjectName("frmccImport");
  setWindowTitle("Import & Process Batches");
  setFont(QFont("Tahoma", 8));
  setAttribute(Qt::WA_DeleteOnClose);
  // Only the main window keeps the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  ui::GiveUpWaitsOnEscape(this);  // a record of its run waits in the main window's gateway object

  auto* client = new QWidget;
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildPanel();
  layout->addWidget(Panel1);
  Panel2 = Named<QWidget>("Panel2");
  lbCCDataIn = Named<ui::UniformListView>("lbCCDataIn");
  lines_model_ = new BatchLinesModel(lbCCDataIn);
  lbCCDataIn->setModel(lines_model_);
  QFont list_font("Courier New");
  list_font.setStyleHint(QFont::Monospace);
  list_font.setPixelSize(kListFontPixels);
  lbCCDataIn->setFont(list_font);
  auto* list_layout = new QVBoxLayout(Panel2);
  list_layout->setContentsMargins(0, 0, 0, 0);
  list_layout->addWidget(lbCCDataIn);
  layout->addWidget(Panel2, 1);
  setCentralWidget(client);
  BuildStatusBar();
  ConnectHandlers();

  // As wide as the status bar's panels need at least, where the desktop's font is wider
  // than the one the window was laid out for.
  setMinimumSize(std::max(kMinimumWidth, StatusBar->minimumSizeHint().width()), kMinimumHeight);
  resize(kClientWidth, kClientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

TfrmccImport::~TfrmccImport() = default;

void TfrmccImport::BuildPanel() {
  Panel1 = Named<QWidget>("Panel1");
  Panel1->setFixedHeight(kPanelHeight);
  Label1 = Named<QLabel>("Label1", "Records Read:", Panel1);
  Label1->move(16, 12);
  Label2 = Named<QLabel>("Label2", "0", Panel1);
  Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Label2->setGeometry(92, 12, 40, Label1->sizeHint().height());

  btnProcess = GlyphButton(Panel1, "btnProcess", "&Process", QStyle::SP_DialogApplyButton, 12, 38);
  btnProcess->setToolTip("Click to process the imported file.");
  btnProcess->setEnabled(false);
  btnCancel = GlyphButton(Panel1, "btnCancel", "C&ancel", QStyle::SP_DialogCancelButton, 92, 38);
  btnCancel->setToolTip("Click to Cancel the processing of  the imported file.");
  btnCancel->setEnabled(false);

  cbkDataStream = Box(Panel1, "cbkDataStream", "Data is Stream", kOptionsLeft, 11);
  cbkACHFormat = Box(Panel1, "cbkACHFormat", "ACH Format", kOptionsLeft, 26);
  cbkACHAddenda = Box(Panel1, "cbkACHAddenda", "ACH Addenda Data", kOptionsLeft, 42);
  cbkImpliedDecimal = Box(Panel1, "cbkImpliedDecimal", "Implied Decimal", kOptionsLeft, 58);
  const int delimiters =
      ColumnLeft(kDelimitersLeft, {btnCancel, cbkDataStream, cbkACHFormat, cbkACHAddenda, cbkImpliedDecimal});
  cbkComma = Box(Panel1, "cbkComma", "Comma Delimited", delimiters, 2);
  cbkComma->setChecked(true);
  cbkTab = Box(Panel1, "cbkTab", "Tab Delimited", delimiters, 17);
  cbkOther = Box(Panel1, "cbkOther", "Other Delimited", delimiters, 33);
  edtOtherDelm = Named<QLineEdit>("edtOtherDelm", Panel1);
  edtOtherDelm->setGeometry(ColumnLeft(kOtherDelimiterLeft, {cbkOther}), 29, 25, 21);
  cbkDouble = Box(Panel1, "cbkDouble", "Double Quoted Fields", delimiters, 49);
  cbkAllowDuplicates = Box(Panel1, "cbkAllowDuplicates", "Allow Duplicates", delimiters, 64);

  btnImport = GlyphButton(Panel1, "btnImport", "&Import", QStyle::SP_DialogOkButton, 554, 7);
  btnImport->setToolTip("Click to select a file and import.");
  btnClose = GlyphButton(Panel1, "btnClose", "&Close", QStyle::SP_DialogCloseButton, 554, 38);
}

void TfrmccImport::BuildStatusBar() {
  constexpr Qt::Alignment kRight = Qt::AlignRight;
  StatusBar = new ui::StatusBar({{"Accepted", 70, kRight},
                                 {"", 50, kRight},
                                 {"Declined/Error", 80, kRight},
                                 {"", 50, kRight},
                                 {"Trans", 40, kRight},
                                 {"", 50, kRight},
                                 {"Invalid Charge Type", 110, kRight},
                                 {"", 50, Qt::AlignLeft}});
  StatusBar->setObjectName("StatusBar");
  ProgressBar = Named<QProgressBar>("ProgressBar");
  // Panel 6 has the number; without a text of its own the bar's value costs next to
  // nothing per record (a shown percentage is measured at every change).
  ProgressBar->setTextVisible(false);
  ProgressBar->hide();
  StatusBar->addPermanentWidget(ProgressBar, 1);
  RunEnd = Named<ui::StatusMessage>("RunEnd");
  StatusBar->addPermanentWidget(RunEnd, 1);
  // Both take the room the panels leave (at the window's default width the message's
  // first word, which says how the run ended), never more. The window's frame resizes
  // it: a size grip would take the room of that word.
  for (QWidget* end : {static_cast<QWidget*>(ProgressBar), static_cast<QWidget*>(RunEnd)}) {
    end->setMinimumWidth(kLeastEndWidth);
    end->setSizePolicy(QSizePolicy::Ignored, end->sizePolicy().verticalPolicy());
  }
  StatusBar->setSizeGripEnabled(false);
  setStatusBar(StatusBar);
}

void TfrmccImport::ConnectHandlers() {
  using ui::ConnectGuarded;
  ConnectGuarded(btnImport, &QPushButton::clicked, this, &TfrmccImport::btnImportClick);
  ConnectGuarded(btnProcess, &QPushButton::clicked, this, &TfrmccImport::btnProcessClick);
  ConnectGuarded(btnCancel, &QPushButton::clicked, this, &TfrmccImport::btnCancelClick);
  ConnectGuarded(btnClose, &QPushButton::clicked, this, &TfrmccImport::btnCloseClick);
  // Escape closes the window as Close does, but not while a run goes: there Cancel asks first.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    if (!import_.Processing()) close();
  });
}

}  // namespace kavron
