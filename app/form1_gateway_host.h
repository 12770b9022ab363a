#pragma once

#include "app/logic/process_transaction.h"

namespace kavron {

class TForm1;

// The main window as a transaction and a batch close see it: the Connection
// Configuration tab read at the moment of each call, the window's log, its two
// components (trusting the configured CA bundle) and its reply parser.
class FormGatewayHost final : public TransactionHost {
 public:
  explicit FormGatewayHost(TForm1& form) : form_(form) {}

  ConnectionSettings Connection() const override;
  Log& log() override;
  services::SoapClient& TransHTT() override;
  services::HttpReqResp& HTTPReqResp1() override;
  void ParseReply(std::string_view reply) override;
  void RaiseReplyCount() override;

 private:
  TForm1& form_;
};

}  // namespace kavron
