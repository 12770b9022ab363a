#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "grid/grid.h"

namespace kavron {

// What the reply parser reads and changes of the main window. Every accessor reads
// the window's state at the moment it is called: a page change, a batch close or a
// follow-up action that runs while the parser processes pending events is seen at the
// parser's next step.
class ReplyHost {
 public:
  virtual ~ReplyHost() = default;

  virtual Grid& ResponseGrid() = 0;
  virtual std::int32_t ReplyCount() const = 0;
  virtual void SetReplyCount(std::int32_t count) = 0;
  virtual bool CloseBatchMode() const = 0;
  // The connection settings' "Log Result XML" box.
  virtual bool LogResultXml() const = 0;
  virtual void RaiseAcceptedCount() = 0;
  virtual void RaiseDeclinedCount() = 0;
  virtual void AppendLog(std::string line) = 0;
  // Appends a piece of the reply text as one log line. The piece is a span of the text
  // given to ParseReply and lives as long as that text; a host that keeps the text can
  // keep the span instead of a copy.
  virtual void AppendLogPiece(std::string_view piece) { AppendLog(std::string(piece)); }
  // A modal message box with the error icon and a single OK button.
  virtual void ShowErrorAnswer(const std::string& message) = 0;
  // Lets pending window events run; handlers may parse another reply meanwhile.
  virtual void ProcessEvents() = 0;
  // Empties the caption of the response grid's panel and shows the panel.
  virtual void ShowResponsePanel() = 0;
};

// Cuts reply at every "><", echoes each piece to the log while "Log Result XML" is
// checked, and either shows the gateway's error answer or writes the reply's fields
// as a row of the response grid (a header row first when ReplyCount is 1), then fits
// and shows the grid. The text after the last "><" is never examined. reply must stay
// alive and unchanged until the call returns. Linear in the length of reply (times its
// logarithm at worst, for texts made to defeat the end tags' search: EndTagIndex).
void ParseReply(ReplyHost& host, std::string_view reply);

// Resets a hidden response grid to 2 rows, 1 column and 1 fixed row, every cell empty,
// and marks it visible; a visible grid is left as it is.
void DoResponseGrid(Grid& grid);

}  // namespace kavron
