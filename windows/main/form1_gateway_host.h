#pragma once

#include "core/gateway_host.h"
#include "core/report_request.h"

namespace kavron {

class TForm1;

// The main window as the gateway object's calls see it: the Connection Configuration
// tab, the run's log, the response grid with its panel, the result grid with its panel
// and Terminate, the window's counters and flags, the error box and the event pump,
// each read at the moment it is asked for.
class FormGatewayHost final : public GatewayHost, public ReportRunHost {
 public:
  // What the host's calls send of the shown profile's secrets besides its password.
  enum class Sends { kPassword, kPasswordAndKey };

  FormGatewayHost(TForm1& form, Sends sends) : form_(form), sends_(sends) {}

  // The tab as it stands, once an unreadable password or key that the calls send has
  // been typed again (TForm1::AskForUnreadableSecrets).

  ConnectionSettings Connection() const override;
  Log& log() override;

  Grid& ResponseGrid() override;
  std::int32_t ReplyCount() const override;
  void SetReplyCount(std::int32_t count) override;
  bool CloseBatchMode() const override;
  bool LogResultXml() const override;
  void RaiseAcceptedCount() override;
  void RaiseDeclinedCount() override;
  void ShowErrorAnswer(const std::string& message) override;
  // Whether a call through this host showed the gateway's error answer.
  bool ErrorAnswerShown() const { return error_answer_shown_; }
  void ProcessEvents() override;
  void ShowResponsePanel() override;

  Grid& ResultGrid() override;
  bool StopRequested() const override;
  void ShowStatus(const std::string& caption) override;
  void SetAmountColumn(int column) override;
  void SetTerminateEnabled(bool enabled) override;

 private:
  TForm1& form_;
  Sends sends_;
  bool error_answer_shown_ = false;
};

}  // namespace kavron
