#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/business_profiles.h"
#include "core/gateway_client.h"
#include "core/report_list.h"
#include "core/settings.h"
#include "core/transaction_inputs.h"
#include "core/transaction_types.h"
#include "ui/network_wait_pump.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kavron {

class FormImportHost;
class ImportWindowHost;
class Log;
class TfrmLogViewer;
class TfrmccImport;

namespace ui {
class ComboBox;
class DatePicker;
class NumericField;
class Panel;
class PanelSplitter;
class RadioGroup;
class StatusMessage;
class StringGrid;
}  // namespace ui

// Where the main window finds its settings and its clock. The program uses
// ForProgram(); tests point the files elsewhere and fix the date.
struct FormEnvironment {
  std::filesystem::path settings_file;   // the INI file
  std::filesystem::path key_folder;      // folder of the per-user protection key
  std::filesystem::path journal_folder;  // the batch runs' journals
  // The sandbox's own CA, trusted for the loopback addresses while CA Bundle is empty
  // (TransportSettings::loopback_ca_bundle); "" for none.
  std::filesystem::path sandbox_ca_file;
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

  // The running program's environment: the user's key and journal folders and sandbox CA, and
  // settings_file, or when it is empty the client's own (ClientSettingsFile of this
  // copy, installed or of the build folder).
  static FormEnvironment ForProgram(std::filesystem::path settings_file, bool installed);
};

// The main window: request panel with its four pages, the result grid and the
// response grid, the main menu. Its state lives in its fields; each handler is a
// slot named after its control and event, connected through the guarded wrapper.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(FormEnvironment environment, QWidget* parent = nullptr);
  ~TForm1() override;

  // The other two windows of the program; set once after all three exist.
  void SetLogViewer(TfrmLogViewer* viewer);
  void SetImportWindow(TfrmccImport* import_window);

  // The run's log, held by the log viewer.
  Log& log();

  const FormEnvironment& Environment() const { return environment_; }

  // The window's side of the gateway: its components and operations.
  GatewayClient& Gateway() { return gateway_; }

  // The window as its import windows see it: what their runs share.
  ImportWindowHost& ImportHost();

  // The pages of pcTransactions, by index.
  enum Page { kTransactionsPage, kCloseBatchPage, kReportsPage, kConfigurationPage };

  // The request, result and response panels, top to bottom, with the borders between
  // them that the operator drags.
  ui::PanelSplitter* Panels;

  // The status bar's message: how the last report or test data file ended.
  ui::StatusMessage* StatusText;

  // The status bar's Stop: gives up the call that waits for the gateway, as Escape does;
  // enabled only while one waits.
  QToolButton* btnStop;

  // --- Request panel --------------------------------------------------------
  QWidget* TabControl1;
  QTabWidget* pcTransactions;
  QWidget* tabSale;
  QWidget* tabCloseBatch;
  QWidget* tsReports;
  QWidget* tabConfiguration;

  // --- Result and response panels ------------------------------------------
  ui::Panel* Panel2;
  ui::StringGrid* ResultGrid;
  ui::Panel* Panel1;
  ui::StringGrid* ResponseGrid;
  QMenu* PopupMenu1;
  QAction* mnuVoid;
  QAction* mnuCredit;
  QAction* mnuForce;
  QAction* mnuReversal;
  QAction* mnuGetClosedBatchTransactions;

  // --- Main menu ------------------------------------------------------------
  QAction* mnuHideRequestPanel;
  QAction* mnuShowRequestPanel;
  QAction* ViewLog1;
  QAction* mnuImportProcessBatches;
  QAction* mnuDelimitedFormat;
  QAction* mnuFreeFormFormat;
  QAction* mnuDefineImportStructure;
  QAction* mnuGenerateTestData;

  // --- Transactions tab -----------------------------------------------------
  ui::RadioGroup* rgTranBusinessType;
  ui::ComboBox* cbxPaymentMethod;
  ui::ComboBox* cbTransactionType;
  QLineEdit* CardNumber;
  QLineEdit* txtCVV2;
  QCheckBox* cbCVV2Illegible;
  ui::ComboBox* cbExpireMonth;
  ui::ComboBox* cbExpireYear;
  ui::NumericField* SaleAmount;
  QLabel* Label2;
  QLineEdit* edtStayDuration;
  QLineEdit* TrackData;
  QPushButton* btnSwipe;
  QLineEdit* edtTicketNumber;
  QLineEdit* edtReference;
  QLineEdit* edtAuthCode;
  QCheckBox* cbCardPresent;
  QCheckBox* cbBusinessCard;
  QCheckBox* cbSaleDuplicates;
  QPushButton* btnSubmit;
  QGroupBox* gbCardInfo;
  QLineEdit* edtFirstname;
  QLineEdit* edtLastName;
  QLineEdit* edtAddress;
  QLineEdit* edtCity;
  ui::ComboBox* cbState;
  QLineEdit* edtZipPostal;
  ui::ComboBox* cbCountry;
  QLineEdit* edtPhoneNumber;
  QLineEdit* edtEmailAddress;

  // --- Close Batch tab ------------------------------------------------------
  QPushButton* btnCloseBatch;

  // --- Reports tab ----------------------------------------------------------
  QLineEdit* RequestUrl;
  ui::RadioGroup* rgReportURL;
  ui::RadioGroup* rgRequestReports;
  ui::RadioGroup* rgBusinessType;
  QLineEdit* ReportUserName;
  QLineEdit* ReportPassword;
  QLineEdit* ReportSiteID;
  ui::DatePicker* StartDate;
  ui::DatePicker* EndDate;
  QLineEdit* BatchID;
  QLineEdit* GatewayID;
  QLineEdit* MaxRecords;
  ui::RadioGroup* rgRecCountOnly;
  ui::ComboBox* cbSearchFields;
  QLineEdit* edtSearchData;
  QListWidget* lbSearchXML;
  QPushButton* btnAddSearchXML;
  QPushButton* btnClear;
  QLabel* Label41;
  ui::ComboBox* cbTranType;
  QPushButton* btnRequest;
  QPushButton* btnTerminate;
  QLabel* Label44;
  QLabel* Label45;

  // --- Connection Configuration tab -----------------------------------------
  QLineEdit* Domain;
  QLineEdit* ClientID;
  QLineEdit* SiteID;
  QLineEdit* PriceID;
  QLineEdit* PasswordID;
  QLineEdit* VersionID;
  QLineEdit* ProductID;
  QLineEdit* KeyID;
  QLineEdit* RepURLSSL;
  QLineEdit* RepURL;
  QLineEdit* TransUrl;
  QLineEdit* CaBundle;  // extra CA bundle file trusted for HTTPS
  QCheckBox* cbkShowReqXML;
  QCheckBox* cbkLogRequestXML;
  QCheckBox* cbUseHTTPRIO;
  QCheckBox* cbUseKavronDLL;
  QCheckBox* cbkAllowDuplicates;
  ui::RadioGroup* rgBusinessTypeEdit;
  QPushButton* btnUpdate;

  // --- Window state ---------------------------------------------------------
  int ReplyCount = 0;
  int AcceptedCount = 0;
  int DeclinedCount = 0;
  int InvalidChargeTypeCount = 0;  // batch records not sent for their charge type
  int SelectedRow = 0;             // the row last selected in the result grid
  bool CloseBatchMode = false;
  bool StopRequested = false;
  int ReportOverride = -1;
  int AmountColumn = 0;
  // The operator chose or typed a year in Exp Year (not the year preselected at start).
  bool ExpiryYearChosen = false;
  // The save dialog's set-up: its start folder (the user's documents folder, then the
  // folder last saved to) and the suffix added to a bare name.
  struct {
    QString InitialDir;
    QString DefaultExt = "ccdata";
  } SaveDialog;
  ::kavron::BusinessProfiles BusinessProfiles = DefaultProfiles();
  std::string ReportUser;
  std::string ReportPass;
  std::string ReportSite;
  std::string ReportUrlSsl;
  std::string ReportUrlPlain;

  // The search controls of the Reports tab, shown only for "Search Transactions".
  std::vector<QWidget*> SearchControls() const;

  // Hides the response grid and its panel and sets ReplyCount to 0: the next reply
  // starts the grid afresh (a page change, a change of business type, a batch run).
  void HideResponseGrid();

  // The shown profile's password, and its key when key_sent, as a request is about to
  // send them: one that the settings file held protected and that could not be
  // unprotected (its edit left empty) is asked for again, and kept as "&Update" keeps
  // it. Cancel ends the request with an error before anything is sent.
  void AskForUnreadableSecrets(bool key_sent);

  // ReportUser, ReportPass and ReportSite := the edits ClientID, PasswordID and SiteID
  // (done when a profile is shown, and at the start of every report request and batch
  // close; only showing a profile also fills the Reports tab's display edits).
  void CopyReportCredentials();

 public slots:
  // Start-up and tabs (form1_tabs.cpp).
  void FormShow();
  void SetupTranTypes();
  void cbxPaymentMethodCloseUp();
  void rgTranBusinessTypeClick();
  void pcTransactionsChange();
  void mnuHideRequestPanelClick();
  void mnuShowRequestPanelClick();
  void btnSwipeClick();
  void cbkAllowDuplicatesClick();
  void ViewLog1Click();

  // Batch files (form1_batch.cpp).
  // Opens a new import window, modeless.
  void mnuDelimitedFormatClick();
  // Writes a test batch file with the options asked for, where the operator says.
  void mnuGenerateTestDataClick();

  // A stop signal (SIGTERM, SIGHUP, Ctrl-C; windows/main/stop_signals.h) (form1_tabs.cpp): every
  // import window's run stops as after a confirmed cancel (the record under way
  // finished, the file rewritten), then the window closes as its close button closes it,
  // once their handlers have ended, and saves the settings.
  void CloseForStopSignal();

  // Settings and business profiles (form1_settings.cpp).
  void FormClose();
  void btnUpdateClick();
  void rgBusinessTypeClick();
  void rgBusinessTypeEditClick();
  // The CA bundle edit changed: every component trusts the bundle it names from now on.
  void CaBundleChange();

 protected:
  void showEvent(QShowEvent* event) override;
  // A close asked while a handler runs (the desktop's, or close()) waits for the
  // handler's end; then the settings are saved, and a failed save keeps the window open.
  void closeEvent(QCloseEvent* event) override;
  bool nativeEvent(const QByteArray& event_type, void* message, qintptr* result) override;

 private:
  // Construction (form1.cpp; each page in form1_<page>_tab.cpp), one builder per area.
  void BuildMenu();
  QWidget* BuildRequestPanel();
  QWidget* BuildTransactionsTab();
  QWidget* BuildCloseBatchTab();
  QWidget* BuildReportsTab();
  QWidget* BuildConfigurationTab();
  QWidget* BuildResultPanel();
  QWidget* BuildResponsePanel();
  void BuildStatusBar();
  void ConnectHandlers();
  void ConnectBatchHandlers();
  // Generate Test Data's work; the handler tells how it ended.
  void GenerateTestData();

  // Settings (form1_settings.cpp).
  // Reads the settings file into the window. When it cannot be read the window takes
  // the defaults and the error goes on (the file is then not written at close).
  void LoadSettingsIntoWindow();
  void ApplySettings(const Settings& settings);
  // The window's place and size and the panels' heights as the operator left them
  // (form1_layout.cpp).
  void ApplyWindowLayout(const WindowLayout& layout);
  WindowLayout CurrentWindowLayout() const;
  // Short fields stay as wide as their values need when the window grows.
  void KeepShortFieldsNarrow();
  void ShowProfile(int index);
  // Sets the two selectors other than own to index (each runs its click handler when
  // its index changes).
  void SetOtherSelectors(const ui::RadioGroup* own, int index);
  void HideAndEmptyResultGrid();
  // The edits that show settings, which take values of any length.
  std::vector<QLineEdit*> SettingEdits() const;
  // Closes the window once no handler runs any more.
  void CloseWhenHandlersEnd();
  // The time of day now, as the status bar's messages tell it.
  QString TimeNow() const;

  FormEnvironment environment_;
  ui::NetworkWaitPump network_wait_;  // before gateway_, which uses it
  GatewayClient gateway_;
  TfrmLogViewer* log_viewer_ = nullptr;
  TfrmccImport* import_window_ = nullptr;
  std::unique_ptr<FormImportHost> import_host_;
  bool shown_ = false;
  bool settings_loaded_ = false;  // only settings that were read are written back
  std::chrono::seconds receive_timeout_ = HttpClient::kDefaultReceiveTimeout;  // RECEIVETIMEOUT, as read
  bool close_waiting_ = false;  // a close asked during a handler, not yet carried out

  // --- Transactions and batch close (form1_transactions.cpp, form1_batch_close.cpp)
 public:
  // One transaction with its 26 inputs, for the Submit button, the follow-up actions
  // and the batch importer: builds, posts and parses the reply, then enables
  // "&Submit". Errors of transport, SOAP and number conversion travel on.
  void process_Transaction(const TransactionInputs& inputs);
  void DoCloseBatch();

 public slots:
  void btnSubmitClick();
  void btnCloseBatchClick();
  // The result grid's select-cell handler: SelectedRow := row.
  void ResultGridSelectCell(int col, int row);

 private:
  void ConnectTransactionHandlers();

  // --- Reports, search criteria and follow-up actions (form1_reports.cpp,
  // form1_search.cpp, form1_follow_up.cpp)
 public slots:
  void btnRequestClick();
  void rgRequestReportsClick();
  void rgReportURLClick();
  void btnTerminateClick();
  void btnAddSearchXMLClick();
  void btnClearClick();
  void mnuVoidClick();
  void mnuCreditClick();
  void mnuForceClick();
  void mnuReversalClick();
  void mnuGetClosedBatchTransactionsClick();

 public:
  // The search document of the criteria list and the transaction type, read at each
  // request.
  std::string SearchXml() const;

 private:
  void ConnectReportHandlers();
  // The Reports tab's inputs enabled as the selected report reads them.
  void EnableReportInputs();
  // The result grid's popup menu, its items and its hint as report offers them.
  void PrepareResultGridMenu(Report report);
  // The report's finishing, run whatever happened: the grid's spare row and column
  // taken away, columns fitted, the grid or "No data found" shown, the count, Request
  // enabled.
  // Returns the number of records listed.
  int FinishReportRequest();
  // The transaction action submits for the row the operator selected when its approval
  // flag is set and the operator confirms it; a void or a force runs the report again.
  void RunFollowUpAction(const GateIdType& action);
  // SelectedRow while the operator has it selected in the result grid, else 0 (the header
  // row).
  int OperatorSelectedRow();
};

}  // namespace kavron
