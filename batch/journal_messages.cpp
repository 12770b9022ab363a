/*
 * Turns what the run journal says into texts for the operator: a summary of earlier runs drawn
 * from a finished JournalReview, a notice about one line in doubt, and one about a journal that
 * cannot be written. The functions keep no state and only read their arguments. Times go through
 * LocalJournalTime, so the summary and the in-doubt notice show them alike.
 */
#include "batch/journal_messages.h"

#include <ctime>

#include "batch/journal_format.h"

namespace kavron {
namespace {

std::string Lines(std::int64_t count) { return std::to_string(count) + (count == 1 ? " line" : " lines"); }

// An ending that matches none of the four falls to the last return; so does the "" that
// ReviewJournal leaves for a run without an end entry.
std::string HowItEnded(const JournalReview& review) {
  const std::string at = " at line " + std::to_string(review.last_end_line);
  if (review.last_end == kEndComplete) return "ended after its last line";
  if (review.last_end == kEndStopped) return "stopped" + at + ", which does not fit or holds markup";
  if (review.last_end == kEndCancelled) return "was cancelled";
  if (review.last_end == kEndFailed) return "stopped" + at + " when a call failed";
  return "did not end: the program or the computer stopped during it";
}

}  // namespace

std::string LocalJournalTime(std::string_view journal_time) {
  const std::optional<std::int64_t> value = JournalTimeValue(journal_time);
  if (!value) return "an unknown time";
  // The value counts milliseconds and time_t seconds; the division drops the rest, so 1999 becomes
  // 1.
  const std::time_t seconds = static_cast<std::time_t>(*value / 1000);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  // A four-digit year gives 22 characters and the closing null, well within the buffer.
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d at %H:%M:%S", &local);
  return text;
}

std::string EarlierRunSummary(const JournalReview& review) {
  std::string text = "This file was run before: its latest run began on " + LocalJournalTime(review.last_run_time) +
                     " and " + HowItEnded(review) + ".\r\n";
  // The total counts the file's lines as they are now, unsent ones included: with 3 lines and 1
  // sent it reads "Of its 3 lines, 1 was sent".
  text += "Of its " + Lines(static_cast<std::int64_t>(review.lines.size())) + ", " + std::to_string(review.sent) +
          (review.sent == 1 ? " was" : " were") + " sent";
  if (review.flagged > 0) {
    text += ", " + std::to_string(review.flagged) + " not sent for " + (review.flagged == 1 ? "its" : "their") +
            " charge type";
  }
  if (review.in_doubt > 0) {
    text += ", and " + std::to_string(review.in_doubt) +
            " may have been sent by a run that ended before the answer came: the reports service is asked whether "
            "the gateway received " +
            (review.in_doubt == 1 ? "it" : "them") + " before anything is sent";
  }
  return text + ".";
}

std::string InDoubtMessage(std::int32_t line_number, const LineRecord& record, std::string_view reason) {
  return "Line " + std::to_string(line_number) + " may have been sent on " + LocalJournalTime(record.time) +
         " by a run that ended before the answer came, and whether the gateway received it cannot be told: " +
         std::string(reason) + ".\r\nLook for it in the open batch.";
}

std::string JournalFailedMessage(std::string_view error, std::int32_t line_number, bool line_sent) {
  return std::string(error) + "\r\n\r\nThe run journal cannot be written, so the run stopped " +
         (line_sent ? "after line " : "before line ") + std::to_string(line_number) +
         (line_sent ? ", which was sent." : ", which was not sent.") +
         "\r\nEvery line stays in the list and in the imported file; the journal tells which were sent.";
}

}  // namespace kavron
