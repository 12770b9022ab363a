#pragma once

#include <string>
#include <string_view>

#include "core/gateway_host.h"

namespace kavron {

// The host of one record's call: everything goes to the session's host, and what the
// reply parser made of the reply is noted on the way (accepted, declined, an error
// answer), so that the journal records the verdict the window shows.
class ObservingHost final : public GatewayHost {
 public:
  explicit ObservingHost(GatewayHost& host) : host_(host) {}

  // The journal's result of the reply: approved, declined, error or no-answer.
  std::string_view Result() const;

  ConnectionSettings Connection() const override { return host_.Connection(); }
  Log& log() override { return host_.log(); }
  Grid& ResponseGrid() override { return host_.ResponseGrid(); }
  std::int32_t ReplyCount() const override { return host_.ReplyCount(); }
  void SetReplyCount(std::int32_t count) override { host_.SetReplyCount(count); }
  bool CloseBatchMode() const override { return host_.CloseBatchMode(); }
  bool LogResultXml() const override { return host_.LogResultXml(); }
  void RaiseAcceptedCount() override;
  void RaiseDeclinedCount() override;
  void AppendLogPiece(std::string_view piece) override { host_.AppendLogPiece(piece); }
  void ShowErrorAnswer(const std::string& message) override;
  void ProcessEvents() override { host_.ProcessEvents(); }
  void ShowResponsePanel() override { host_.ShowResponsePanel(); }

 private:
  GatewayHost& host_;
  int accepted_ = 0;
  int declined_ = 0;
  bool error_answer_ = false;
};

// The gate id a transaction reply gives (the text of its first gateid element, as the
// reply document or an envelope holding it, escaped or not, carries it); "" for none.
std::string GateIdOfReply(std::string_view reply);

}  // namespace kavron
