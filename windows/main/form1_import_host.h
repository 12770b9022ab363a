#pragma once

#include "windows/import/import_window_host.h"
#include "windows/main/form1_gateway_host.h"

namespace kavron {

class TForm1;

// The main window as every import window sees it: its gateway object and the host of
// its calls, its counts (AcceptedCount, DeclinedCount, InvalidChargeTypeCount, and
// ReplyCount and the response grid, which a run starts afresh), and the folder of its
// save dialog.
class FormImportHost final : public ImportWindowHost {
 public:
  explicit FormImportHost(TForm1& form)
      : form_(form), transaction_host_(form, FormGatewayHost::Sends::kPasswordAndKey) {}

  GatewayClient& Gateway() override;
  GatewayHost& TransactionHost() override { return transaction_host_; }
  BatchCounts Counts() const override;
  void StartRun() override;
  void RaiseInvalidChargeTypeCount() override;
  // The Reports tab's credentials (copied from the connection settings, as a report
  // request copies them) and the reports URL of the settings, on the path "Use
  // HTTPRIO" selects.
  ReportAccess Reports() override;
  JournalPlace Journals() const override;
  QString FileFolder() const override;

 private:
  TForm1& form_;
  FormGatewayHost transaction_host_;
};

}  // namespace kavron
