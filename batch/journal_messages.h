#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "batch/journal_review.h"

// What the front ends tell the operator of a batch file's run journal ("\r\n" a line
// break).
namespace kavron {

// A journal time as the operator reads it, in local time: "2031-03-01 at 13:00:03".
std::string LocalJournalTime(std::string_view journal_time);

// What the journal says of the file's earlier runs: when the latest began and how it
// ended, how many of the lines were sent (flagged, in doubt).
std::string EarlierRunSummary(const JournalReview& review);

inline constexpr std::string_view kResumeQuestion =
    "Skip the lines already sent and send the others, send every line again, or cancel?";

// A journal that cannot be trusted: what earlier runs sent cannot be told.
inline constexpr std::string_view kUntrustedJournal = "What earlier runs of this file sent cannot be told from it.";

// Line line_number, which a run that ended before its answer came may have sent, is in doubt:
// the reason why the reports service cannot tell whether the gateway received it.
std::string InDoubtMessage(std::int32_t line_number, const LineRecord& record, std::string_view reason);

// The journal could not be written at line_number: the run stopped there, sending
// nothing more, and every line stays in the list and the file.
std::string JournalFailedMessage(std::string_view error, std::int32_t line_number, bool line_sent);

}  // namespace kavron
