// The main window's construction: the menus, the request panel with its pages (each
// page's controls are built in form1_<page>_tab.cpp), the result and response panels,
// and the wiring of the handlers.
#include "windows/main/form1.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>
#include <utility>

#include "batch/batch_journal.h"
#include "core/settings_location.h"
#include "platform/user_folders.h"
#include "ui/combo_box.h"
#include "ui/control_builders.h"
#include "ui/control_mnemonics.h"
#include "ui/grid_export.h"
#include "ui/guarded.h"
#include "ui/panel.h"
#include "ui/panel_splitter.h"
#include "ui/radio_group.h"
#include "ui/status_message.h"
#include "ui/string_grid.h"
#include "windows/log_viewer/frm_log_viewer.h"
#include "windows/main/form1_import_host.h"

namespace kavron {

using ui::Named;
using ui::NamedAction;

namespace {

// Builds the main window once, in its constructor, and picks the file locations it runs with.
// Builder functions create the controls and store them in the window's public fields, which the
// handlers and the other sources of the class then use. Those pointers have no value until their
// builder has run, so construction goes in a fixed order: menus, panels, status bar, then the
// signal connections. Stop button, Escape key and gateway client meet in one shared wait object,
// through which a waiting call can be given up.
constexpr int kClientWidth = 771;
constexpr int kClientHeight = 629;
constexpr int kRequestPanelHeight = 329;
constexpr int kResponsePanelHeight = 108;

}  // namespace

// Call it once the application object exists, since Qt works out the program's own path from that
// object. The path and the installed flag matter only when settings_file is empty; a path that is
// given is taken as it stands.
FormEnvironment FormEnvironment::ForProgram(std::filesystem::path settings_file, bool installed) {
  FormEnvironment environment;
  const ProgramCopy copy{installed, QCoreApplication::applicationFilePath().toStdString()};
  environment.settings_file = settings_file.empty() ? ClientSettingsFile(copy) : std::move(settings_file);
  environment.key_folder = UserDataFolder();
  environment.journal_folder = JournalPlace::Default().folder;
  environment.sandbox_ca_file = SandboxCertificateFolder() / kSandboxCaFileName;
  return environment;
}

// The import host receives a reference to a window that has no controls yet, as the initialisers
// run before the body.
TForm1::TForm1(FormEnvironment environment, QWidget* parent)
    : QMainWindow(parent), environment_(std::move(environment)), import_host_(std::make_unique<FormImportHost>(*this)) {
  setObjectName("Form1");
  setFont(QFont("Tahoma", 8));

  // The menus come first because BuildResultPanel hands PopupMenu1, created here, to the result
  // grid.
  BuildMenu();
  Panels = Named<ui::PanelSplitter>("Panels");
  Panels->AddPanel(BuildRequestPanel(), kRequestPanelHeight);
  Panels->AddPanel(BuildResultPanel(), 0);
  Panels->AddPanel(BuildResponsePanel(), kResponsePanelHeight);
  // The result panel fills the space between the others; while it is hidden the
  // response grid takes that space. While both are hidden the request panel keeps its
  // height, so that the page's buttons stay where they are when a grid comes.
  Panels->SetFillOrder({Panel2, Panel1});
  setCentralWidget(Panels);
  BuildStatusBar();
  KeepShortFieldsNarrow();

  // Connected only after every builder has run: the senders must exist, and signals given off
  // during building, such as a page selection, then reach no handler of a half-built window.
  ConnectHandlers();
  ConnectTransactionHandlers();
  ConnectBatchHandlers();
  ConnectReportHandlers();
  new ui::GridExport(ResultGrid, QStringLiteral("Kavron_Report.csv"));
  new ui::GridExport(ResponseGrid, QStringLiteral("Kavron_Replies.csv"));
  ui::KeepAltKeysOutOfControls();
  // A setting may be longer than an edit's default limit of 32,767 characters; cut at
  // load, it would be written back cut at close.
  for (QLineEdit* edit : SettingEdits()) edit->setMaxLength(std::numeric_limits<int>::max());
  // The client keeps using this address. Members are destroyed in reverse order of declaration, so
  // network_wait_, declared before gateway_, outlives it.
  gateway_.SetNetworkWait(&network_wait_);
  CaBundleChange();  // an empty CA Bundle, which loading no file leaves as it is

  // The window's height includes the menu bar, so its wanted height is added; a bar of 22 pixels
  // gives 629 + 22 = 651.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // rect() starts at 0,0, so its centre is half the window's size. On a free area of 1920 x 1040
    // at the origin, a window of 771 x 651 goes to 959 - 385 = 574 and 519 - 325 = 194.
    move(screen->availableGeometry().center() - rect().center());
  }
}

// Defined here, where FormImportHost is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TForm1::~TForm1() = default;

// Takes the time from the environment's clock, so that a test which fixes the clock also fixes the
// messages.
QString TForm1::TimeNow() const { return environment_.now().time().toString(QStringLiteral("HH:mm:ss")); }

void TForm1::SetLogViewer(TfrmLogViewer* viewer) { log_viewer_ = viewer; }
void TForm1::SetImportWindow(TfrmccImport* import_window) { import_window_ = import_window; }
// Valid only after SetLogViewer has been given a viewer; until then the pointer is null.
Log& TForm1::log() { return log_viewer_->log(); }

void TForm1::BuildMenu() {
  QMenu* options = menuBar()->addMenu("&Options");
  mnuHideRequestPanel = NamedAction(options, "mnuHideRequestPanel", "&Hide Request Panel");
  mnuShowRequestPanel = NamedAction(options, "mnuShowRequestPanel", "&Show Request Panel");
  // The request panel starts out visible, so there is nothing to show yet.
  mnuShowRequestPanel->setEnabled(false);

  QMenu* utilities = menuBar()->addMenu("&Utilities");
  ViewLog1 = NamedAction(utilities, "ViewLog1", "&View Log");
  // A doubled ampersand shows as one; a single one marks the access key.
  QMenu* import = utilities->addMenu("&Import && Process Batches");
  mnuImportProcessBatches = import->menuAction();
  mnuImportProcessBatches->setObjectName("mnuImportProcessBatches");
  mnuDelimitedFormat = NamedAction(import, "mnuDelimitedFormat", "&Delimited Format");
  mnuFreeFormFormat = NamedAction(import, "mnuFreeFormFormat", "&Free Form Format");
  mnuFreeFormFormat->setEnabled(false);
  utilities->addSeparator();
  QMenu* structure = utilities->addMenu("&Define Import Structure");
  mnuDefineImportStructure = structure->menuAction();
  mnuDefineImportStructure->setObjectName("mnuDefineImportStructure");
  // Disabling the submenu's own action closes off everything below it.
  mnuDefineImportStructure->setEnabled(false);
  for (const char* kind : {"Delimited Formats", "Free Form Formats"}) {
    QMenu* formats = structure->addMenu(kind);
    formats->addAction("&New");
    formats->addAction("&View/Edit/Delete");
  }
  utilities->addSeparator();
  mnuGenerateTestData = NamedAction(utilities, "mnuGenerateTestData", "&Generate Test Data");

  PopupMenu1 = Named<QMenu>("PopupMenu1", this);
  mnuVoid = NamedAction(PopupMenu1, "mnuVoid", "Void");
  mnuCredit = NamedAction(PopupMenu1, "mnuCredit", "Credit");
  mnuForce = NamedAction(PopupMenu1, "mnuForce", "Force");
  mnuReversal = NamedAction(PopupMenu1, "mnuReversal", "Reversal");
  mnuGetClosedBatchTransactions =
      NamedAction(PopupMenu1, "mnuGetClosedBatchTransactions", "Get Closed Batch Transactions");
}

QWidget* TForm1::BuildRequestPanel() {
  TabControl1 = Named<QWidget>("TabControl1");
  auto* layout = new QVBoxLayout(TabControl1);
  layout->setContentsMargins(2, 2, 2, 2);
  pcTransactions = Named<QTabWidget>("pcTransactions");
  // The pages are added in the order of the Page enum, whose values are used as tab indexes; a
  // page moved here must move there too.
  pcTransactions->addTab(BuildTransactionsTab(), "Transactions");
  pcTransactions->addTab(BuildCloseBatchTab(), "Close Batch");
  pcTransactions->addTab(BuildReportsTab(), "Reports");
  pcTransactions->addTab(BuildConfigurationTab(), "Connection Configuration");
  pcTransactions->setCurrentIndex(0);
  layout->addWidget(pcTransactions);
  // Ctrl+Tab and Ctrl+Shift+Tab change page wherever the focus is in the window: the page
  // control sees them only from its own pages, and the grids would take them to move
  // from cell to cell.
  for (const auto& [keys, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1}}) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    // The step is copied into the lambda, which runs long after the loop's variables are gone.
    connect(shortcut, &QShortcut::activated, pcTransactions, [this, step = step] {
      const int count = pcTransactions->count();
      // Adding count keeps the sum from going negative, as % would keep the sign. With four pages,
      // back from page 0 gives (0 - 1 + 4) % 4 = 3, and forward from page 3 gives (3 + 1 + 4) % 4
      // = 0.
      pcTransactions->setCurrentIndex((pcTransactions->currentIndex() + step + count) % count);
    });
  }
  return TabControl1;
}

void TForm1::BuildStatusBar() {
  StatusText = Named<ui::StatusMessage>("StatusText");
  statusBar()->addWidget(StatusText, 1);
  btnStop = Named<QToolButton>("btnStop");
  btnStop->setText("Stop");
  btnStop->setToolTip("Give up the call that waits for the gateway (Esc)");
  btnStop->setFocusPolicy(Qt::NoFocus);  // reached by Escape, and by the mouse
  // A permanent widget sits at the right end and is not covered by the status bar's temporary
  // messages.
  statusBar()->addPermanentWidget(btnStop);
  network_wait_.AddStopButton(btnStop);
  ui::GiveUpWaitsOnEscape(this);
}

QWidget* TForm1::BuildResultPanel() {
  Panel2 = Named<ui::Panel>("Panel2");
  ResultGrid = Named<ui::StringGrid>("ResultGrid");
  ResultGrid->SetPopupMenu(PopupMenu1);
  auto* layout = new QVBoxLayout(Panel2);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(ResultGrid);
  return Panel2;
}

QWidget* TForm1::BuildResponsePanel() {
  Panel1 = Named<ui::Panel>("Panel1");
  // No follow-up items here: they act on the result grid's transactions.
  ResponseGrid = Named<ui::StringGrid>("ResponseGrid");
  auto* layout = new QVBoxLayout(Panel1);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(ResponseGrid);
  return Panel1;
}

void TForm1::ConnectHandlers() {
  using ui::ConnectGuarded;
  ConnectGuarded(pcTransactions, &QTabWidget::currentChanged, this, &TForm1::pcTransactionsChange);
  ConnectGuarded(rgTranBusinessType, &ui::RadioGroup::Click, this, &TForm1::rgTranBusinessTypeClick);
  ConnectGuarded(cbxPaymentMethod, &ui::ComboBox::CloseUp, this, &TForm1::cbxPaymentMethodCloseUp);
  ConnectGuarded(btnSwipe, &QPushButton::clicked, this, &TForm1::btnSwipeClick);
  ConnectGuarded(cbkAllowDuplicates, &QCheckBox::toggled, this, &TForm1::cbkAllowDuplicatesClick);
  ConnectGuarded(mnuHideRequestPanel, &QAction::triggered, this, &TForm1::mnuHideRequestPanelClick);
  ConnectGuarded(mnuShowRequestPanel, &QAction::triggered, this, &TForm1::mnuShowRequestPanelClick);
  ConnectGuarded(ViewLog1, &QAction::triggered, this, &TForm1::ViewLog1Click);
  ConnectGuarded(rgBusinessType, &ui::RadioGroup::Click, this, &TForm1::rgBusinessTypeClick);
  ConnectGuarded(rgBusinessTypeEdit, &ui::RadioGroup::Click, this, &TForm1::rgBusinessTypeEditClick);
  ConnectGuarded(btnUpdate, &QPushButton::clicked, this, &TForm1::btnUpdateClick);
  // textChanged also fires when the program sets the text, so a bundle filled in by code takes
  // effect like a typed one.
  ConnectGuarded(CaBundle, &QLineEdit::textChanged, this, &TForm1::CaBundleChange);
  const auto year_chosen = [this] { ExpiryYearChosen = true; };
  // activated and textEdited fire only on the operator's own action, unlike the signals for any
  // change, so preselecting a year leaves the flag false. GenerateTestData relies on this to
  // choose between the box's year and its default.
  connect(cbExpireYear, &QComboBox::activated, this, year_chosen);
  // lineEdit() is null for a box that is not editable, so the Transactions page has to build this
  // one editable.
  connect(cbExpireYear->lineEdit(), &QLineEdit::textEdited, this, year_chosen);
}

}  // namespace kavron
