#include "core/reply_parser.h"

#include <cstring>

#include "core/end_tag_index.h"
#include "core/error_answer.h"
#include "core/piece_marks.h"
#include "grid/fit_grid_column.h"
#include "platform/text.h"

namespace kavron {

namespace {

constexpr std::size_t npos = std::string_view::npos;

void AddRow(Grid& grid) { grid.SetRowCount(grid.RowCount() + 1); }

// Whether a text holds a needle at or after a position that only moves forward; the
// text is searched forward and at most once over.
class ForwardSearch {
 public:
  ForwardSearch(std::string_view text, std::string_view needle) : text_(text), needle_(needle) {}

  bool OccursFrom(std::size_t from) {
    if (!searched_ || (next_ != npos && next_ < from)) {
      const void* found = from < text_.size()
                              ? memmem(text_.data() + from, text_.size() - from, needle_.data(), needle_.size())
                              : nullptr;
      next_ = found == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
      searched_ = true;
    }
    return next_ != npos;
  }

 private:
  std::string_view text_;
  std::string_view needle_;
  bool searched_ = false;
  std::size_t next_ = npos;  // the first occurrence at or after the last start of a search
};

// One run of the parser. The remaining text is reply from front_ on; the current piece
// is its first cut_ characters. Consumed text is skipped by moving front_, never erased;
// each piece is read once for its cut and its marks, and a piece that grows is read
// only in its new part.
class ReplyParse {
 public:
  ReplyParse(ReplyHost& host, std::string_view reply)
      : host_(host), grid_(host.ResponseGrid()), reply_(reply), errors_(reply, ">Error<"), end_tags_(reply) {}

  void Run() {
    if (!grid_.Visible()) DoResponseGrid(grid_);
    cut_ = ScanToCut(reply_, front_, marks_);
    do {
      host_.ProcessEvents();
      piece_ = reply_.substr(front_, cut_);
      if (marks_.reply_start) {
        if (errors_.OccursFrom(front_)) {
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
      if (marks_.datablock_end) in_data_ = host_.CloseBatchMode();
      if (in_data_) {
        if (in_reply_) {
          if (!marks_.datablock_start) {
            ExtendPiece();
            AddReplyField();
          }
          if (marks_.datablock_start && host_.CloseBatchMode()) {
            ExtendPiece();
            AddReplyField();
            in_data_ = false;
          }
        }
        if (marks_.reply_start) in_reply_ = true;
        if (marks_.reply_end) {
          in_reply_ = false;
          header_mode_ = false;
          column_ = 0;
          AddRow(grid_);
        }
      }
      if (host_.LogResultXml()) host_.AppendLogPiece(piece_);
      front_ += cut_;
      cut_ = ScanToCut(reply_, front_, marks_);
    } while (cut_ != 0);

    for (int col = 0; col < grid_.ColCount(); ++col) FitGridColumn(grid_, col);
    grid_.SelectRow(grid_.RowCount() - 1);
    host_.ShowResponsePanel();
    grid_.SetVisible(true);
  }

 private:
  // A bare start tag grows to the end of the first end tag of its element after it, so
  // an element holding further elements is consumed as one field; a whole element,
  // whose probe does not occur, stays as it is.
  void ExtendPiece() {
    if (piece_.empty()) return;
    probe_.assign(1, piece_.front());
    probe_ += '/';
    probe_.append(piece_.substr(1));
    const std::size_t at = end_tags_.Find(probe_, front_);
    if (at == npos) return;
    const std::size_t end_before = front_ + cut_;
    cut_ = at - front_ + probe_.size();
    piece_ = reply_.substr(front_, cut_);
    ScanExtension(reply_, front_, end_before, front_ + cut_, marks_);
  }

  void AddReplyField() {
    if (marks_.response_url) return;  // takes no column
    const std::int64_t gt = Position(marks_.first_gt);
    const std::int64_t lt = Position(marks_.first_end_tag_opener);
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

  // The 1-based position of an offset in the piece, 0 for none.
  static std::int64_t Position(std::size_t offset) {
    return offset == npos ? 0 : static_cast<std::int64_t>(offset) + 1;
  }

  ReplyHost& host_;
  Grid& grid_;
  const std::string_view reply_;
  ForwardSearch errors_;
  EndTagIndex end_tags_;
  std::size_t front_ = 0;
  std::size_t cut_ = 0;
  std::string_view piece_;
  PieceMarks marks_;   // of piece_
  std::string probe_;  // kept to reuse its storage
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
