#pragma once

#include <string>

#include "core/connection_settings.h"
#include "core/reply_parser.h"

namespace kavron {

class Log;

// What a call of the gateway object needs of the front end that makes it: the
// connection settings, the log, and everything the reply parser reads and changes
// (ReplyHost). Connection() is read once, when a call begins: the whole call works
// from that snapshot. What the call reads after the reply parser has let events run
// (ReplyHost::LogResultXml, ReplyCount) is read live, as it is at that moment.
class GatewayHost : public ReplyHost {
 public:
  // The connection settings as they are now.
  virtual ConnectionSettings Connection() const = 0;
  // The run's log: the calls' echoes and the parser's pieces go to it, in order.
  virtual Log& log() = 0;

  void AppendLog(std::string line) final;
};

}  // namespace kavron
