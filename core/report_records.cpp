#include "core/report_records.h"

#include <algorithm>
#include <vector>

#include "core/error_answer.h"
#include "grid/fit_grid_column.h"
#include "platform/text.h"
#include "platform/utf8_text.h"

namespace kavron {

namespace {

constexpr std::size_t kAmountWidth = 15;
constexpr std::string_view kCountingCaption = "Calculating Number of Transactions: ";

// The text between the first container start tag and the first close tag after it
// ("<Batches>" closes with "</Batches>"); empty when either is missing.
std::string_view ContainerBody(std::string_view reply, std::string_view start_tag) {
  const std::size_t start = reply.find(start_tag);
  if (start == std::string_view::npos) return {};
  std::string close_tag(start_tag);
  close_tag.insert(1, "/");
  const std::size_t body = start + start_tag.size();
  const std::size_t close = reply.find(close_tag, body);
  if (close == std::string_view::npos) return {};
  return reply.substr(body, close - body);
}

// One field of a record: "<" name ">" value "</" ... ">" from at on.
struct Field {
  std::string_view name;
  std::string_view value;
  std::size_t end;  // just after the close tag
};

// The next complete field at or after at; false when none follows.
bool NextField(std::string_view record, std::size_t at, Field& field) {
  const std::size_t open = record.find('<', at);
  if (open == std::string_view::npos) return false;
  const std::size_t open_end = record.find('>', open + 1);
  if (open_end == std::string_view::npos) return false;
  const std::size_t close = record.find("</", open_end + 1);
  if (close == std::string_view::npos) return false;
  const std::size_t close_end = record.find('>', close + 2);
  if (close_end == std::string_view::npos) return false;
  field.name = record.substr(open + 1, open_end - open - 1);
  field.value = record.substr(open_end + 1, close - open_end - 1);
  field.end = close_end + 1;
  return true;
}

// Amounts and their header are cut and padded in characters where they are valid UTF-8
// (a "€" is one), and in bytes where they are not: either way no character is split.
std::size_t AmountUnits(std::string_view text) { return text::IsUtf8(text) ? text::CharacterCount(text) : text.size(); }

}  // namespace

std::string PaddedToAmountWidth(std::string_view text) {
  std::string padded(kAmountWidth - std::min(kAmountWidth, AmountUnits(text)), ' ');
  return padded.append(text);
}

std::string PaddedAmount(std::string_view value, bool four_decimals) {
  if (four_decimals) {
    const bool utf8 = text::IsUtf8(value);
    for (int cut = 0; cut < 2 && !value.empty(); ++cut) {
      // A character's continuation bytes, then its first byte.
      while (utf8 && (static_cast<unsigned char>(value.back()) & 0xC0) == 0x80) value.remove_suffix(1);
      value.remove_suffix(1);
    }
  }
  return PaddedToAmountWidth(value);
}

void SplitReportRecords(ReportHost& host, std::string_view reply, const ReportLayout& layout) {
  if (HoldsErrorAnswer(reply)) {
    host.ShowErrorAnswer(ErrorAnswerMessage(reply));
    return;
  }
  const std::string_view body = ContainerBody(reply, layout.container_start_tag);
  const std::string_view end_tag = layout.record_end_tag;
  const std::size_t start_tag_length = end_tag.size() - 1;  // the end tag less its "/"

  std::vector<std::string_view> records;
  std::size_t at = 0;
  do {
    host.ProcessEvents();
    const std::size_t end = body.find(end_tag, at);
    if (end == std::string_view::npos) break;
    const std::size_t start = std::min(at + start_tag_length, end);
    records.push_back(body.substr(start, end - start));
    host.ShowStatus(std::string(kCountingCaption) + std::to_string(records.size()));
    at = end + end_tag.size();
  } while (!host.StopRequested());
  FillResultGrid(host, records, layout);
}

std::string LayingOutCaption(std::size_t records, int percent) {
  return std::string(kCountingCaption) + std::to_string(records) + " (" + std::to_string(percent) + "% laid out)";
}

void FillResultGrid(ReportHost& host, std::span<const std::string_view> records, const ReportLayout& layout) {
  Grid& grid = host.ResultGrid();
  int column = 0;
  int shown_percent = -1;
  for (std::size_t index = 0; index < records.size(); ++index) {
    // The caption changes with the whole percentage only: at most 100 times a report.
    const int percent = static_cast<int>(index * 100 / records.size());
    if (percent != shown_percent && !host.StopRequested()) {
      host.ShowStatus(LayingOutCaption(records.size(), percent));
      shown_percent = percent;
    }
    host.ProcessEvents();
    const std::string_view record = records[index];
    const bool first_record = index == 0;
    std::size_t at = 0;
    // A single character left over at the end is no field.
    while (at + 1 < record.size()) {
      host.ProcessEvents();
      Field field;
      if (!NextField(record, at, field)) break;
      at = field.end;
      const bool amount = text::EqualsIgnoringCase(field.name, "AMOUNT");
      if (amount) host.SetAmountColumn(column);
      if (first_record) {
        grid.SetCell(column, 0, amount ? PaddedToAmountWidth(field.name) : std::string(field.name));
        grid.SetColCount(grid.ColCount() + 1);
      }
      std::string value =
          amount ? PaddedAmount(field.value, layout.amount_has_four_decimals) : std::string(field.value);
      if (!value.empty()) grid.SetCell(column, first_record ? 1 : grid.RowCount() - 1, std::move(value));
      ++column;
      if (host.StopRequested()) break;
    }
    if (host.StopRequested()) return;  // the unfinished row is taken away by the finishing
    column = 0;
    grid.SetRowCount(grid.RowCount() + 1);
  }
}

int FinishResultGrid(Grid& grid) {
  grid.SetRowCount(std::max(1, grid.RowCount() - 1));
  grid.SetColCount(std::max(1, grid.ColCount() - 1));
  if (grid.RowCount() == 1) grid.SetFixedRows(0);
  for (int col = 0; col < grid.ColCount(); ++col) FitGridColumn(grid, col);
  return grid.RowCount() > 1 ? grid.RowCount() - 1 : 0;
}

bool HoldsReport(std::string_view reply, const ReportLayout& layout) {
  const std::string_view start = layout.container_start_tag;
  const std::string close = std::string(start.substr(0, 1)) + "/" + std::string(start.substr(1));
  const std::size_t begin = reply.find(start);
  return begin != std::string_view::npos && reply.find(close, begin + start.size()) != std::string_view::npos;
}

}  // namespace kavron
