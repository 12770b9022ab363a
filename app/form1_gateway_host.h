#pragma once

#include "app/logic/gateway_host.h"

namespace kavron {

class TForm1;

// The main window as the gateway object's calls see it: the Connection Configuration
// tab, the run's log, the response grid with its panel, the window's counters and
// flags, the error box and the event pump, each read at the moment it is asked for.
class FormGatewayHost final : public GatewayHost {
 public:
  explicit FormGatewayHost(TForm1& form) : form_(form) {}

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
  void ProcessEvents() override;
  void ShowResponsePanel() override;

 private:
  TForm1& form_;
};

}  // namespace kavron
