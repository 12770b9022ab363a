#include "app/logic/reply_parser.h"

#include "app/logic/end_tag_index.h"
#include "app/logic/error_answer.h"
#include "grid/fit_grid_column.h"
#include "platform/text.h"

namespace kavron {

namespace {

bool Contains(std::string_view piece, std::string_view marker) { return piece.find(marker) != std::string_view::npos; }

void AddRow(Grid& grid) { grid.SetRowCount(grid.RowCount() + 1); }

// One run of the parser. The remaining text is reply from front_ on; the current piece
// is its first cut_ characters. Consumed text is skipped by moving front_, never erased.
class ReplyParse {
 public:
  ReplyParse(ReplyHost& host, std::string_view reply)
      : host_(host), grid_(host.ResponseGrid()), reply_(reply), last_error_(reply.rfind(">Error<")), end_tags_(reply) {}

  void Run() {
    if (!grid_.Visible()) DoResponseGrid(grid_);
    cut_ = NextCut();
    do {
      host_.ProcessEvents();
      piece_ = reply_.substr(front_, cut_);
      if (Contains(piece_, "<reply")) {
        if (RemainingContainsError()) {
          host_.ShowErrorAnswer(ErrorAnswerMessage(reply_.substr(front_)));
          if (host_.ReplyCount() == 1) host_.SetReplyCount(0);
          return;  // neither fitted nor shown; the piece is not logged
        }
        in_data_ = true;
        column_ = 0;
        if (host_.ReplyCount() == 1) {
          header_mode_ = true;
        } else {
          header_mode_ = false;
          AddRow(grid_);
        }
      }
      if (Contains(piece_, "</datablock>")) in_data_ = host_.CloseBatchMode();
      if (in_data_) {
        if (in_reply_) {
          if (!Contains(piece_, "<datablock>")) {
            ExtendPiece();
            AddReplyField();
          }
          if (Contains(piece_, "<datablock>") && host_.CloseBatchMode()) {
            ExtendPiece();
            AddReplyField();
            in_data_ = false;
          }
        }
        if (Contains(piece_, "<reply")) in_reply_ = true;
        if (Contains(piece_, "</reply>")) {
          in_reply_ = false;
          header_mode_ = false;
          column_ = 0;
          AddRow(grid_);
        }
      }
      if (host_.LogResultXml()) host_.AppendLog(std::string(piece_));
      front_ += cut_;
      cut_ = NextCut();
    } while (cut_ != 0);

    for (int col = 0; col < grid_.ColCount(); ++col) FitGridColumn(grid_, col);
    grid_.SelectRow(grid_.RowCount() - 1);
    host_.ShowResponsePanel();
    grid_.SetVisible(true);
  }

 private:
  // Length of the piece that ends with the ">" of the first "><" in the remaining
  // text; 0 when there is none.
  std::size_t NextCut() const {
    const std::size_t at = reply_.find("><", front_);
    return at == std::string_view::npos ? 0 : at - front_ + 1;
  }

  bool RemainingContainsError() const { return last_error_ != std::string_view::npos && last_error_ >= front_; }

  // A bare start tag grows to the end of the first end tag of its element after it, so
  // an element holding further elements is consumed as one field; a whole element,
  // whose probe does not occur, stays as it is.
  void ExtendPiece() {
    if (piece_.empty()) return;
    std::string probe;
    probe.reserve(piece_.size() + 1);
    probe.append(piece_.substr(0, 1)).append("/").append(piece_.substr(1));
    const std::size_t at = end_tags_.Find(probe, front_);
    cut_ = at == std::string_view::npos ? probe.size() - 1 : at - front_ + probe.size();
    piece_ = reply_.substr(front_, cut_);
  }

  void AddReplyField() {
    if (Contains(piece_, "responseurl")) return;  // takes no column
    const auto gt = static_cast<std::int64_t>(text::Pos(">", piece_));
    const auto lt = static_cast<std::int64_t>(text::Pos("</", piece_));
    if (header_mode_) {
      grid_.SetCell(column_, 0, text::Substring(piece_, 2, gt - 2));
      grid_.SetColCount(grid_.ColCount() + 1);
    }
    if (lt - gt > 1) {
      std::string value = text::Substring(piece_, gt + 1, lt - gt - 1);
      if (column_ == 1) {
        if (value == "0")
          host_.RaiseAcceptedCount();
        else
          host_.RaiseDeclinedCount();
      }
      grid_.SetCell(column_, header_mode_ ? 1 : grid_.RowCount() - 1, std::move(value));
    }
    ++column_;
  }

  ReplyHost& host_;
  Grid& grid_;
  const std::string_view reply_;
  const std::size_t
      last_error_;  // where the last ">Error<" starts: the remaining text holds one while front_ is not past it
  EndTagIndex end_tags_;
  std::size_t front_ = 0;
  std::size_t cut_ = 0;
  std::string_view piece_;
  bool in_reply_ = false;
  bool header_mode_ = false;
  bool in_data_ = false;
  int column_ = 0;
};

}  // namespace

void ParseReply(ReplyHost& host, std::string_view reply) { ReplyParse(host, reply).Run(); }

void DoResponseGrid(Grid& grid) {
  if (grid.Visible()) return;
  // Every stored cell, also those beyond the current counts: a value kept from an
  // earlier series must not show up again when the new series grows the grid.
  grid.ClearCells();
  grid.SetRowCount(2);
  grid.SetColCount(1);
  grid.SetFixedRows(1);
  grid.SetVisible(true);
}

}  // namespace kavron
