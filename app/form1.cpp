// The main window's construction: its controls, their layout and the wiring of
// their handlers.
#include "app/form1.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "app/logic/settings_location.h"
#include "log/viewer/frm_log_viewer.h"
#include "platform/data_protection.h"
#include "ui/combo_box.h"
#include "ui/control_mnemonics.h"
#include "ui/date_picker.h"
#include "ui/guarded.h"
#include "ui/numeric_field.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/string_grid.h"

namespace kavron {
namespace {

// Size of the area below the menu bar in pixels; the constructor adds the menu bar's height on
// top, so a 22 pixel menu would make the window 771 by 651.
constexpr int kClientWidth = 771;
constexpr int kClientHeight = 629;
// Of the 629 pixels, the request panel takes at least 329 and the response panel exactly 108,
// which leaves the result panel up to 192 at the starting size.
constexpr int kRequestPanelHeight = 329;
constexpr int kResponsePanelHeight = 108;

// The items of the three business type selectors.
QStringList BusinessTypeItems() {
  // The order of kBusinessTypes is the order of the items, and an item's position doubles as the
  // index into BusinessProfiles. All three selectors must therefore be filled from here, or one
  // index would mean different types in different places.
  QStringList items;
  for (const std::string_view type : kBusinessTypes) {
    // The length is passed explicitly because a string_view need not end in a null character.
    items << QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size()));
  }
  return items;
}

// A control of the window: created with args, its objectName its member name.
template <class T, class... Args>
T* Named(const char* name, Args&&... args) {
  // Nearly all callers pass no parent, so the widget has no owner until a layout, tab widget or
  // window adopts it. A control created here but never placed would leak and, if shown, would open
  // as a window of its own.
  auto* widget = new T(std::forward<Args>(args)...);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The window's captions are bold.
QLabel* Caption(const QString& text) {
  auto* label = new QLabel(text);
  // Only the weight is changed on the copy, so family and size still come from the window's font
  // once the label is placed in it.
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// For captions that the window keeps a pointer to, such as Label2 or Label45; the others are
// created inline through Caption and stay anonymous.
QLabel* NamedCaption(const char* name, const QString& text) {
  QLabel* label = Caption(text);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// The echo mode hides only what is drawn. The edit's text() still returns the real characters, and
// that is what Connection and btnUpdateClick read.
QLineEdit* MaskedEdit(const char* name) {
  auto* edit = Named<QLineEdit>(name);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

ui::DatePicker* NamedDatePicker(const char* name) {
  // The pickers' first value carries the time of day that every later date keeps.
  auto* picker = Named<ui::DatePicker>(name, QDateTime(QDate(2009, 2, 28), QTime(11, 0, 27, 359)));
  // The format has no time section, so the first value shows as 02/28/2009 while its 11:00:27.359
  // stays out of sight.
  picker->setDisplayFormat("MM/dd/yyyy");
  return picker;
}

// An empty list is accepted, as for cbTransactionType and cbExpireYear, which leave construction
// without items. The selection is the caller's business: where the starting item matters,
// SetItemIndex follows the call.
ui::ComboBox* DropDown(const char* name, const QStringList& items) {
  auto* box = Named<ui::ComboBox>(name);
  box->addItems(items);
  return box;
}

// The menu owns the action, so the returned pointer is good for as long as the menu lives. No
// handler is attached here; the Connect methods do that once the window is complete.
QAction* NamedAction(QMenu* menu, const char* name, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

// Tight spacing: the request panel holds many controls in little height.
template <class Layout>
Layout* Compact(Layout* layout) {
  // Returning the argument with its own type lets a new layout be wrapped and stored in one
  // expression. Layouts nested inside another compact one set their margins back to 0 afterwards,
  // otherwise the two margins would add up to 8 pixels.
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  return layout;
}

}  // namespace

// Needs a QCoreApplication to exist, since the program's path is asked of it. The path is stored
// first because an empty settings_file is replaced by one derived from it; a given file is used as
// it stands.
FormEnvironment FormEnvironment::ForProgram(std::filesystem::path settings_file) {
  FormEnvironment environment;
  environment.program_file = QCoreApplication::applicationFilePath().toStdString();
  environment.settings_file =
      settings_file.empty() ? ProgramSettingsFile(environment.program_file) : std::move(settings_file);
  environment.key_folder = DataProtection::DefaultKeyFolder();
  return environment;
}

TForm1::TForm1(FormEnvironment environment, QWidget* parent)
    : QMainWindow(parent), environment_(std::move(environment)) {
  setObjectName("Form1");
  setFont(QFont("Tahoma", 8));

  // The menus come first because both grid panels are handed PopupMenu1 while they are built.
  BuildMenu();
  // Created without a parent: setCentralWidget makes the window its owner, and the panels become
  // its children through the layout.
  auto* client = new QWidget;
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BuildRequestPanel());
  // With stretch 1 against 0 for the spacer below, the result panel takes the spare height for as
  // long as it is visible.
  layout->addWidget(BuildResultPanel(), 1);
  layout->addStretch(0);  // the space of the result panel while it is hidden
  layout->addWidget(BuildResponsePanel());
  setCentralWidget(client);

  // Handlers are connected only after every control exists and has its first value. Building emits
  // signals too, for instance currentChanged when the first tab is added, and a handler run then
  // would meet pointers not yet set.
  ConnectHandlers();
  ConnectTransactionHandlers();
  ui::PreferControlMnemonics(this);

  // The window has not been laid out yet, so the menu bar's size hint stands in for its actual
  // height.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  // Without a screen the pointer is null, and the window's position is left to the platform.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centres within the area free of task bars. On an available area of 1920 by 1040 at the
    // origin the centre is (959, 519); a 771 by 651 window has its own at (385, 325), so it moves
    // to (574, 194).
    move(screen->availableGeometry().center() - rect().center());
  }
}

TForm1::~TForm1() = default;

void TForm1::SetLogViewer(TfrmLogViewer* viewer) { log_viewer_ = viewer; }
void TForm1::SetImportWindow(TfrmccImport* import_window) { import_window_ = import_window; }
// The viewer is dereferenced without a test, so SetLogViewer has to be called before anything
// logs, including the gateway object, whose log() ends up here.
Log& TForm1::log() { return log_viewer_->log(); }

// The same seven controls that fill the search grid of BuildReportsTab. A control added to that
// grid must be added here as well if it is to be treated with the rest, and the pointers mean
// nothing before that tab is built.
std::vector<QWidget*> TForm1::SearchControls() const {
  return {cbSearchFields, edtSearchData, lbSearchXML, btnAddSearchXML, btnClear, Label41, cbTranType};
}

void TForm1::BuildMenu() {
  QMenu* options = menuBar()->addMenu("Options");
  mnuHideRequestPanel = NamedAction(options, "mnuHideRequestPanel", "&Hide Request Panel");
  mnuShowRequestPanel = NamedAction(options, "mnuShowRequestPanel", "&Show Request Panel");
  // The request panel is visible at the start, so only hiding it makes sense at first.
  mnuShowRequestPanel->setEnabled(false);

  QMenu* utilities = menuBar()->addMenu("&Utilities");
  ViewLog1 = NamedAction(utilities, "ViewLog1", "&View Log");
  // The doubled ampersand shows as a single one, while the first marks the mnemonic: the entry
  // reads "Import & Process Batches" and answers to I.
  QMenu* import = utilities->addMenu("&Import && Process Batches");
  // A submenu is represented in its parent menu by its menuAction. Keeping that action lets the
  // entry be enabled, disabled or hidden like a plain item.
  mnuImportProcessBatches = import->menuAction();
  mnuImportProcessBatches->setObjectName("mnuImportProcessBatches");
  mnuDelimitedFormat = NamedAction(import, "mnuDelimitedFormat", "&Delimited Format");
  mnuFreeFormFormat = NamedAction(import, "mnuFreeFormFormat", "&Free Form Format");
  mnuFreeFormFormat->setEnabled(false);
  utilities->addSeparator();
  QMenu* structure = utilities->addMenu("&Define Import Structure");
  mnuDefineImportStructure = structure->menuAction();
  mnuDefineImportStructure->setObjectName("mnuDefineImportStructure");
  // Disabling the submenu's own action keeps it from opening, which covers the entries added below
  // without disabling each of them.
  mnuDefineImportStructure->setEnabled(false);
  for (const char* kind : {"Delimited Formats", "Free Form Formats"}) {
    QMenu* formats = structure->addMenu(kind);
    formats->addAction("&New");
    formats->addAction("&View/Edit/Delete");
  }
  utilities->addSeparator();
  mnuGenerateTestData = NamedAction(utilities, "mnuGenerateTestData", "&Generate Test Data");

  // This menu hangs under no menu bar, so the window is given as its parent to own it. Both grids
  // share this one instance.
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
  TabControl1->setMinimumHeight(kRequestPanelHeight);
  // With a fixed vertical policy the panel keeps its preferred height, or 329 pixels if that is
  // larger, and leaves extra window height to the panels below.
  TabControl1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout(TabControl1);
  layout->setContentsMargins(2, 2, 2, 2);
  pcTransactions = Named<QTabWidget>("pcTransactions");
  // The order of these calls fixes the tab indexes: Transactions 0, Close Batch 1, Reports 2,
  // Connection Configuration 3. Inserting a tab in between shifts the index of those after it.
  pcTransactions->addTab(BuildTransactionsTab(), "Transactions");
  pcTransactions->addTab(BuildCloseBatchTab(), "Close Batch");
  pcTransactions->addTab(BuildReportsTab(), "Reports");
  pcTransactions->addTab(BuildConfigurationTab(), "Connection Configuration");
  pcTransactions->setCurrentIndex(0);
  layout->addWidget(pcTransactions);
  return TabControl1;
}

QWidget* TForm1::BuildTransactionsTab() {
  tabSale = Named<QWidget>("tabSale");

  rgTranBusinessType = Named<ui::RadioGroup>("rgTranBusinessType", "Business Type", BusinessTypeItems(), 3);
  rgTranBusinessType->SetItemIndex(0);
  cbxPaymentMethod = DropDown("cbxPaymentMethod", {"Credit Card", "Check", "Gift Card", "Loyalty Card", "EBT Card"});
  cbxPaymentMethod->SetItemIndex(0);
  cbTransactionType = DropDown("cbTransactionType", {});
  CardNumber = Named<QLineEdit>("CardNumber");
  txtCVV2 = Named<QLineEdit>("txtCVV2");
  cbCVV2Illegible = Named<QCheckBox>("cbCVV2Illegible", "Illegible");
  QStringList months;
  // Pads to two digits in base 10, so 1 becomes "01" and 12 stays "12". The item index is the
  // month less one.
  for (int month = 1; month <= 12; ++month) months << QString("%1").arg(month, 2, 10, QChar('0'));
  cbExpireMonth = DropDown("cbExpireMonth", months);
  cbExpireYear = DropDown("cbExpireYear", {});
  SaleAmount = Named<ui::NumericField>("SaleAmount");
  Label2 = NamedCaption("Label2", "Stay Days");
  edtStayDuration = Named<QLineEdit>("edtStayDuration");
  TrackData = Named<QLineEdit>("TrackData");
  btnSwipe = Named<QPushButton>("btnSwipe", "Swipe");
  edtTicketNumber = Named<QLineEdit>("edtTicketNumber");
  edtReference = Named<QLineEdit>("edtReference");
  edtAuthCode = Named<QLineEdit>("edtAuthCode");
  cbCardPresent = Named<QCheckBox>("cbCardPresent", "Card Present");
  cbBusinessCard = Named<QCheckBox>("cbBusinessCard", "Business Card");
  cbSaleDuplicates = Named<QCheckBox>("cbSaleDuplicates", "Allow Duplicates");
  btnSubmit = Named<QPushButton>("btnSubmit", "&Submit");

  auto* fields = Compact(new QGridLayout);
  fields->setContentsMargins(0, 0, 0, 0);
  // Places a caption and its field side by side: a logical column covers two grid columns, so
  // column 0 uses 0 and 1, and column 1 uses 2 and 3.
  auto add_pair = [fields](int row, int column, QWidget* caption, QWidget* field) {
    fields->addWidget(caption, row, column * 2);
    fields->addWidget(field, row, column * 2 + 1);
  };
  add_pair(0, 0, Caption("Payment Method"), cbxPaymentMethod);
  add_pair(0, 1, Caption("Transaction Type"), cbTransactionType);
  add_pair(1, 0, Caption("Card Number"), CardNumber);
  auto* cvv2 = new QHBoxLayout;
  cvv2->setContentsMargins(0, 0, 0, 0);
  cvv2->addWidget(txtCVV2);
  cvv2->addWidget(cbCVV2Illegible);
  // The field is a layout of two controls, which add_pair can't take, so it is placed by hand in
  // the cells that row 1, column 1 would get.
  fields->addWidget(Caption("CVV2"), 1, 2);
  fields->addLayout(cvv2, 1, 3);
  add_pair(2, 0, Caption("Exp Month"), cbExpireMonth);
  add_pair(2, 1, Caption("Exp Year"), cbExpireYear);
  add_pair(3, 0, Caption("Amount"), SaleAmount);
  add_pair(3, 1, Label2, edtStayDuration);
  fields->addWidget(Caption("Track Data"), 4, 0);
  // Spans grid columns 1 and 2, the second of which holds captions in other rows, so that the
  // Swipe button fits into column 3 of the same row.
  fields->addWidget(TrackData, 4, 1, 1, 2);
  fields->addWidget(btnSwipe, 4, 3, Qt::AlignLeft);
  add_pair(5, 0, Caption("GateID"), edtTicketNumber);
  add_pair(5, 1, Caption("Reference"), edtReference);
  add_pair(6, 0, Caption("Auth Code"), edtAuthCode);
  // Only the field columns grow with the window; the caption columns 0 and 2 keep the width of
  // their text.
  fields->setColumnStretch(1, 1);
  fields->setColumnStretch(3, 1);

  auto* flags = new QHBoxLayout;
  flags->addWidget(cbCardPresent);
  flags->addWidget(cbBusinessCard);
  flags->addWidget(cbSaleDuplicates);
  // The stretch pushes Submit to the right edge, away from the check boxes.
  flags->addStretch(1);
  flags->addWidget(btnSubmit);

  auto* left = new QVBoxLayout;
  left->setSpacing(4);
  left->addWidget(rgTranBusinessType);
  left->addLayout(fields);
  left->addLayout(flags);
  left->addStretch(1);

  gbCardInfo = Named<QGroupBox>("gbCardInfo", "Card Holder Information");
  edtFirstname = Named<QLineEdit>("edtFirstname");
  edtLastName = Named<QLineEdit>("edtLastName");
  edtAddress = Named<QLineEdit>("edtAddress");
  edtCity = Named<QLineEdit>("edtCity");
  QStringList states = {"AB>Alberta", "AZ>Arizona",  "BC>British Columbia", "CA>California",
                        "FL>Florida", "MI>Michigan", "NV>Nevada",           "ON>Ontario",
                        "UT>Utah",    "AK>Alaska",   "AR>Arkansas",         "QC>Quebec"};
  // Positions follow the sorted list, not the literal above: "AK>Alaska", written tenth, ends up
  // at index 1 after "AB>Alberta". Refer to a state by its text, as a new entry may shift the
  // indexes.
  states.sort(Qt::CaseInsensitive);  // a sorted list
  cbState = DropDown("cbState", states);
  // No state is chosen at first, unlike the country below, which starts at its first item. Without
  // this line a combo box could start on the first state and pass it off as the user's choice.
  cbState->SetItemIndex(-1);
  edtZipPostal = Named<QLineEdit>("edtZipPostal");
  cbCountry = DropDown("cbCountry", {"US>United States", "CA>Canada"});
  cbCountry->SetItemIndex(0);
  edtPhoneNumber = Named<QLineEdit>("edtPhoneNumber");
  edtEmailAddress = Named<QLineEdit>("edtEmailAddress");
  auto* holder = Compact(new QFormLayout(gbCardInfo));
  holder->addRow(Caption("First Name"), edtFirstname);
  holder->addRow(Caption("Last Name"), edtLastName);
  holder->addRow(Caption("Address"), edtAddress);
  holder->addRow(Caption("City"), edtCity);
  holder->addRow(Caption("State/Prov"), cbState);
  holder->addRow(Caption("Zip/Postal"), edtZipPostal);
  holder->addRow(Caption("Country"), cbCountry);
  holder->addRow(Caption("Phone Number"), edtPhoneNumber);
  holder->addRow(Caption("E-Mail Address"), edtEmailAddress);

  auto* page = Compact(new QHBoxLayout(tabSale));
  // Left column and card holder box share the width 3 to 2; top alignment keeps the box at its own
  // height instead of stretching it down the page.
  page->addLayout(left, 3);
  page->addWidget(gbCardInfo, 2, Qt::AlignTop);
  return tabSale;
}

QWidget* TForm1::BuildCloseBatchTab() {
  tabCloseBatch = Named<QWidget>("tabCloseBatch");
  btnCloseBatch = Named<QPushButton>("btnCloseBatch", "&Close Batch");
  auto* page = Compact(new QVBoxLayout(tabCloseBatch));
  // Left alignment keeps the button at its natural width; otherwise the layout would stretch it
  // across the page.
  page->addWidget(btnCloseBatch, 0, Qt::AlignLeft);
  page->addStretch(1);
  return tabCloseBatch;
}

QWidget* TForm1::BuildReportsTab() {
  tsReports = Named<QWidget>("tsReports");

  RequestUrl = Named<QLineEdit>("RequestUrl");
  // The list type is spelled out because Named forwards its arguments through a template, which
  // can't deduce a type from a bare braced list. DropDown takes a QStringList parameter and so
  // accepts one.
  rgReportURL = Named<ui::RadioGroup>("rgReportURL", "", QStringList{"SSL", "NON-SSL"}, 2);
  // SSL is the starting choice, in step with ApplySettings, which puts the SSL report address into
  // RequestUrl.
  rgReportURL->SetItemIndex(0);
  auto* url = new QHBoxLayout;
  url->addWidget(Caption("Report URL"));
  url->addWidget(RequestUrl, 1);
  url->addWidget(rgReportURL);

  // The position of an item is its report number. mnuGetClosedBatchTransactionsClick selects by
  // the constant kClosedBatchTransactions, which must keep matching "Closed Batch Transactions" at
  // index 2, so don't reorder one without the other.
  rgRequestReports = Named<ui::RadioGroup>("rgRequestReports", "Report Request",
                                           QStringList{"Open Batch", "Batch History", "Closed Batch Transactions",
                                                       "Open Auths", "Transaction Details", "Search Transactions"},
                                           1);
  rgRequestReports->SetItemIndex(0);
  rgRecCountOnly = Named<ui::RadioGroup>("rgRecCountOnly", "Record Count Only", QStringList{"Yes", "No"}, 2);
  // Index 1 is "No".
  rgRecCountOnly->SetItemIndex(1);
  auto* reports = new QVBoxLayout;
  reports->addWidget(rgRequestReports);
  reports->addWidget(rgRecCountOnly);
  reports->addStretch(1);

  rgBusinessType = Named<ui::RadioGroup>("rgBusinessType", "Business Type", BusinessTypeItems(), 1);
  rgBusinessType->SetItemIndex(0);
  auto* business = new QVBoxLayout;
  business->addWidget(rgBusinessType);
  business->addStretch(1);

  // User name, password and site ID are overwritten by CopyReportCredentials whenever a business
  // profile is shown, so what is typed here lasts only until the next change of type.
  ReportUserName = Named<QLineEdit>("ReportUserName");
  ReportPassword = MaskedEdit("ReportPassword");
  ReportSiteID = Named<QLineEdit>("ReportSiteID");
  // Both pickers start from the same moment, so the range covers a single date until one of them
  // is changed.
  StartDate = NamedDatePicker("StartDate");
  EndDate = NamedDatePicker("EndDate");
  BatchID = Named<QLineEdit>("BatchID");
  GatewayID = Named<QLineEdit>("GatewayID");
  MaxRecords = Named<QLineEdit>("MaxRecords");
  auto* inputs = Compact(new QFormLayout);
  inputs->setContentsMargins(0, 0, 0, 0);
  inputs->addRow(Caption("User Name"), ReportUserName);
  inputs->addRow(Caption("Password"), ReportPassword);
  inputs->addRow(Caption("Site ID"), ReportSiteID);
  inputs->addRow(Caption("Start Date"), StartDate);
  inputs->addRow(Caption("End Date"), EndDate);
  inputs->addRow(Caption("Batch ID"), BatchID);
  inputs->addRow(Caption("Gateway ID"), GatewayID);
  inputs->addRow(Caption("Max Records"), MaxRecords);

  cbSearchFields =
      DropDown("cbSearchFields", {"cardnumber", "amount", "cardid", "server", "clienttransref", "firstname", "lastname",
                                  "city", "state", "zip", "email", "cardpart", "clientid", "siteid"});
  cbSearchFields->SetItemIndex(0);
  edtSearchData = Named<QLineEdit>("edtSearchData");
  btnAddSearchXML = Named<QPushButton>("btnAddSearchXML", "&Add Search XML");
  lbSearchXML = Named<QListWidget>("lbSearchXML");
  lbSearchXML->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbSearchXML->setToolTip("Double click to clear Search XML");
  btnClear = Named<QPushButton>("btnClear", "&Clear Search XML");
  btnClear->setToolTip("Clear Search XML");
  Label41 = NamedCaption("Label41", "Tran Type");
  cbTranType = DropDown("cbTranType", {"ALL", "AUTH", "SALE", "FORCE", "CREDIT", "VOID", "CHECKVER", "ADD", "ACTIVATE",
                                       "DEACTIVATE", "BALANCE", "REPLACE", "REDEM", "REVERSAL"});
  cbTranType->SetItemIndex(0);
  auto* search = Compact(new QGridLayout);
  search->setContentsMargins(0, 0, 0, 0);
  search->addWidget(cbSearchFields, 0, 0);
  search->addWidget(edtSearchData, 0, 1);
  search->addWidget(btnAddSearchXML, 1, 0);
  search->addWidget(btnClear, 1, 1);
  search->addWidget(lbSearchXML, 2, 0, 1, 2);
  search->addWidget(Label41, 3, 0);
  search->addWidget(cbTranType, 3, 1);

  btnRequest = Named<QPushButton>("btnRequest", "&Request");
  btnTerminate = Named<QPushButton>("btnTerminate", "&Terminate");
  // Nothing is running when the window opens, so there is nothing to terminate yet.
  btnTerminate->setEnabled(false);
  Label44 = NamedCaption("Label44", "Transactions:");
  Label45 = NamedCaption("Label45", "");
  auto* actions = new QHBoxLayout;
  actions->addWidget(btnRequest);
  actions->addWidget(btnTerminate);
  actions->addSpacing(12);
  actions->addWidget(Label44);
  actions->addWidget(Label45);
  actions->addStretch(1);

  auto* columns = new QHBoxLayout;
  columns->addLayout(reports);
  columns->addLayout(business);
  // Inputs and search share the spare width equally, while the two radio group columns stay as
  // wide as they need.
  columns->addLayout(inputs, 1);
  columns->addLayout(search, 1);

  auto* page = Compact(new QVBoxLayout(tsReports));
  page->addLayout(url);
  page->addLayout(columns, 1);
  page->addLayout(actions);
  return tsReports;
}

QWidget* TForm1::BuildConfigurationTab() {
  tabConfiguration = Named<QWidget>("tabConfiguration");

  Domain = Named<QLineEdit>("Domain");
  ClientID = Named<QLineEdit>("ClientID");
  SiteID = Named<QLineEdit>("SiteID");
  PriceID = Named<QLineEdit>("PriceID");
  PasswordID = MaskedEdit("PasswordID");
  VersionID = Named<QLineEdit>("VersionID");
  // Version and product can't be edited here. ApplySettings fills them and FormClose writes the
  // same text back, so they pass through the window unchanged.
  VersionID->setReadOnly(true);
  ProductID = Named<QLineEdit>("ProductID");
  ProductID->setReadOnly(true);
  KeyID = MaskedEdit("KeyID");
  RepURLSSL = Named<QLineEdit>("RepURLSSL");
  RepURL = Named<QLineEdit>("RepURL");
  TransUrl = Named<QLineEdit>("TransUrl");
  CaBundle = Named<QLineEdit>("CaBundle");
  // A placeholder is drawn only while the edit is empty and is not part of its text, so an unset
  // bundle still reads as an empty string.
  CaBundle->setPlaceholderText("none: the system's certificate authorities only");
  auto* edits = Compact(new QFormLayout);
  edits->setContentsMargins(0, 0, 0, 0);
  edits->setVerticalSpacing(2);
  edits->addRow(Caption("Domain"), Domain);
  edits->addRow(Caption("Client ID"), ClientID);
  edits->addRow(Caption("Site ID"), SiteID);
  edits->addRow(Caption("Price ID"), PriceID);
  edits->addRow(Caption("Password"), PasswordID);
  edits->addRow(Caption("Version"), VersionID);
  edits->addRow(Caption("Product"), ProductID);
  edits->addRow(Caption("KEY"), KeyID);
  edits->addRow(Caption("Report URL SSL"), RepURLSSL);
  edits->addRow(Caption("Report URL"), RepURL);
  edits->addRow(Caption("Trans URL SSL"), TransUrl);
  edits->addRow(Caption("CA Bundle"), CaBundle);

  cbkShowReqXML = Named<QCheckBox>("cbkShowReqXML", "Show Request XML");
  cbkLogRequestXML = Named<QCheckBox>("cbkLogRequestXML", "Log Result XML");
  cbUseHTTPRIO = Named<QCheckBox>("cbUseHTTPRIO", "Use HTTPRIO");
  cbUseKavronDLL = Named<QCheckBox>("cbUseKavronDLL", "Use Kavron DLL");
  cbkAllowDuplicates = Named<QCheckBox>("cbkAllowDuplicates", "Allow Duplicates");
  btnUpdate = Named<QPushButton>("btnUpdate", "&Update");
  btnUpdate->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  auto* boxes = new QVBoxLayout;
  boxes->addWidget(cbkShowReqXML);
  boxes->addWidget(cbkLogRequestXML);
  boxes->addWidget(cbUseHTTPRIO);
  boxes->addWidget(cbUseKavronDLL);
  boxes->addWidget(cbkAllowDuplicates);
  boxes->addStretch(1);
  boxes->addWidget(btnUpdate);

  rgBusinessTypeEdit = Named<ui::RadioGroup>("rgBusinessTypeEdit", "Business Type", BusinessTypeItems(), 1);
  rgBusinessTypeEdit->SetItemIndex(0);
  auto* business = new QVBoxLayout;
  business->addWidget(rgBusinessTypeEdit);
  business->addStretch(1);

  // "&Update" is the default button of this page: Enter presses it while the page is shown.
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* enter = new QShortcut(QKeySequence(key), tabConfiguration);
    // Limits the shortcut to keyboard focus within this page. The default context covers the whole
    // window.
    enter->setContext(Qt::WidgetWithChildrenShortcut);
    // Goes through the button's click, so the key takes the same path to btnUpdateClick as the
    // mouse and does nothing while the button is disabled.
    connect(enter, &QShortcut::activated, btnUpdate, &QPushButton::click);
  }

  auto* page = Compact(new QHBoxLayout(tabConfiguration));
  page->addLayout(edits, 1);
  page->addLayout(boxes);
  page->addLayout(business);
  return tabConfiguration;
}

QWidget* TForm1::BuildResultPanel() {
  Panel2 = Named<ui::Panel>("Panel2");
  Panel2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  ResultGrid = Named<ui::StringGrid>("ResultGrid");
  ResultGrid->SetPopupMenu(PopupMenu1);
  auto* layout = new QVBoxLayout(Panel2);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(ResultGrid);
  return Panel2;
}

QWidget* TForm1::BuildResponsePanel() {
  Panel1 = Named<ui::Panel>("Panel1");
  Panel1->setFixedHeight(kResponsePanelHeight);
  ResponseGrid = Named<ui::StringGrid>("ResponseGrid");
  ResponseGrid->SetPopupMenu(PopupMenu1);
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
  // Uses toggled rather than clicked because it is also emitted when code changes the box. That is
  // how cbSaleDuplicates follows the setChecked in ApplySettings; setting the state the box
  // already has emits nothing.
  ConnectGuarded(cbkAllowDuplicates, &QCheckBox::toggled, this, &TForm1::cbkAllowDuplicatesClick);
  ConnectGuarded(mnuHideRequestPanel, &QAction::triggered, this, &TForm1::mnuHideRequestPanelClick);
  ConnectGuarded(mnuShowRequestPanel, &QAction::triggered, this, &TForm1::mnuShowRequestPanelClick);
  ConnectGuarded(ViewLog1, &QAction::triggered, this, &TForm1::ViewLog1Click);
  ConnectGuarded(rgBusinessType, &ui::RadioGroup::Click, this, &TForm1::rgBusinessTypeClick);
  ConnectGuarded(rgBusinessTypeEdit, &ui::RadioGroup::Click, this, &TForm1::rgBusinessTypeEditClick);
  ConnectGuarded(btnUpdate, &QPushButton::clicked, this, &TForm1::btnUpdateClick);
}

}  // namespace kavron
