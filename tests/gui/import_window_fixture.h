#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "batch/batch_line.h"
#include "batch/test_data.h"
#include "gateway_form_fixture.h"
#include "sandbox/soap_request.h"
#include "sandbox/transaction_request.h"
#include "tests/support/temp_folder.h"
#include "ui/status_bar.h"
#include "ui/uniform_list_view.h"
#include "windows/import/frm_cc_import.h"

namespace kavron::testing {

// Which of Process, Cancel, Import and Close are enabled.
struct ImportButtons {
  bool process, cancel, import, close;
  bool operator==(const ImportButtons&) const = default;
};

inline void PrintTo(const ImportButtons& b, std::ostream* out) {
  *out << "{process " << b.process << ", cancel " << b.cancel << ", import " << b.import << ", close " << b.close
       << "}";
}

// Import windows opened from the main window's menu, against the sandbox (the main
// window's raw path over HTTPS), with batch files in a folder of their own.
class ImportWindowTest : public GatewayFormTest {
 protected:
  // A new import window, as "&Delimited Format" opens it.
  TfrmccImport& OpenImportWindow() {
    form().mnuDelimitedFormat->trigger();
    const auto windows = form().findChildren<TfrmccImport*>(Qt::FindDirectChildrenOnly);
    EXPECT_FALSE(windows.isEmpty());
    return *windows.back();
  }

  // Writes a batch file of lines, each followed by CR LF.
  std::filesystem::path WriteBatch(const std::vector<std::string>& lines, const std::string& name = "batch.ccdata") {
    const std::filesystem::path path = folder_ / name;
    std::string content;
    for (const std::string& line : lines) content += line + "\r\n";
    WriteFileBytes(path, content);
    return path;
  }

  // Imports the file through the window's open dialog.
  void ImportFile(TfrmccImport& window, const std::filesystem::path& path) {
    dialogs_.AnswerOpen(QString::fromStdString(path.string()));
    Click(window.btnImport);
  }

  // Runs at every reply the response grid takes (the parser selects its last row then),
  // with the reply's number from 1; ends with the fixture.
  void AtEachReply(std::function<void(int reply)> at_reply) {
    at_reply_ = std::move(at_reply);
    replies_ = 0;
    QObject::connect(form().ResponseGrid, &ui::StringGrid::SelectCell, form().ResponseGrid,
                     [this](int, int) { at_reply_(++replies_); });
  }

  // The card numbers of the transactions the sandbox received, in order.
  std::vector<std::string> SentCards() const {
    std::vector<std::string> cards;
    for (const sandbox::ReceivedRequest& request : sandbox_.Received()) {
      const sandbox::SoapRequest soap = sandbox::ReadSoapRequest(request.body);
      const std::string* document = soap.Field("XMLData");
      cards.push_back(document == nullptr ? "" : sandbox::ReadTransactionRequest(*document).Get("cardnumber"));
    }
    return cards;
  }

  static std::vector<std::string> ListLines(const TfrmccImport& window) {
    std::vector<std::string> lines;
    const QAbstractItemModel& list = *window.lbCCDataIn->model();
    for (int i = 0; i < list.rowCount(); ++i) lines.push_back(list.index(i, 0).data().toString().toStdString());
    return lines;
  }

  static std::string Panel(const TfrmccImport& window, int index) {
    return window.StatusBar->PanelText(index).toStdString();
  }

  static ImportButtons ButtonsOf(const TfrmccImport& window) {
    return {window.btnProcess->isEnabled(), window.btnCancel->isEnabled(), window.btnImport->isEnabled(),
            window.btnClose->isEnabled()};
  }
  static constexpr ImportButtons kEmpty = {false, false, true, true};
  static constexpr ImportButtons kLoaded = {true, false, true, true};
  static constexpr ImportButtons kRunning = {false, true, false, false};
  static constexpr ImportButtons kCancelPending = {false, false, false, false};
  static constexpr ImportButtons kDone = {false, false, true, true};

  // Record p of a test data file: a sale of 34.95 on p's test card, expiring in 2099.
  static std::string Record(std::int32_t p, const LineFormat& format = {}) {
    return WriteRecordLine(TestDataValues(p, "123", "2099"), format);
  }
  static std::vector<std::string> Records(std::int32_t count) {
    std::vector<std::string> lines;
    for (std::int32_t p = 1; p <= count; ++p) lines.push_back(Record(p));
    return lines;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) content += line + "\r\n";
    return content;
  }

  TempFolder folder_;

 private:
  std::function<void(int)> at_reply_;
  int replies_ = 0;
};

}  // namespace kavron::testing
