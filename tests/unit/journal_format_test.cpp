// The run journal's text: each line as it is written and read back, the damage a
// reader reports, a last line cut short, times; the replay of a journal over the lines
// of a file (records by number and digest, rewrites); the gate id of a reply.
#include "batch/journal_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "batch/journal_review.h"
#include "batch/reply_outcome.h"

namespace kavron {
namespace {

using ::testing::ElementsAre;
using State = LineRecord::State;

// The time Entry() puts on the entries it builds. Being fixed, it lets a written line be compared
// as a whole string; it is the same moment as 1'930'132'803'123 in the test of times below.
constexpr const char* kT = "2031-03-01T12:00:03.123Z";
// Digests are 32 lower-case hex digits. The letters differ so that a record matched to the wrong
// line shows up, and the damage cases below expect 32 capital letters to be refused.
const std::string kD1(32, 'a');
const std::string kD2(32, 'b');
const std::string kD3(32, 'c');
const std::string kHeader = "kavron batch journal 1\nkey " + std::string(32, '0') + "\nfile /data/sales.ccdata\n";

// Sets the time after MakeEntry, so two entries built from the same arguments compare equal and
// their text is known in advance. The defaults stand for fields the event does not use; an empty
// gate id in a reply is written as "-".
JournalEntry Entry(JournalEvent event, std::int64_t line = 0, std::string digest = {}, std::string result = {},
                   std::string gate_id = {}) {
  JournalEntry entry = MakeEntry(event, line, std::move(digest), std::move(result), std::move(gate_id));
  entry.time = kT;
  return entry;
}

JournalEntry RunEntry(std::string site) {
  JournalEntry entry = Entry(JournalEvent::kRun);
  entry.site = std::move(site);
  return entry;
}

// An intent covers the records from first to last, both included. The first goes into the entry's
// line field and the last into a field of its own, so a single record is written with the same
// number twice, as "7 7".
JournalEntry IntentEntry(std::int64_t first, std::int64_t last, std::string boot) {
  JournalEntry entry = Entry(JournalEvent::kIntent, first);
  entry.last = last;
  entry.boot = std::move(boot);
  return entry;
}

// Two boots of the machine. Reviewing with the boot an intent names means no restart since it was
// written; reviewing with the other one, or with an empty one, counts as a restart.
constexpr const char* kBoot = "4e53a7a6-8d8c-4b6f-83f4-c17993287e5b";
constexpr const char* kOtherBoot = "0b1d2c3e-0000-4000-8000-000000000001";

// A lone "-" stands for an empty field, so a site that really is "-" has to be written as %2D or
// it would read back as empty. Spaces, percent signs and bytes outside ASCII are written as % and
// two capital hex digits: "a b%" becomes "a%20b%25". An end line has its result before its number,
// whereas a reply has the number first.
TEST(JournalFormat, EachEntryIsOneLineThatReadsBackAsItWas) {
  const struct {
    JournalEntry entry;
    std::string line;
  } cases[] = {
      {RunEntry("228226448"), "run 2031-03-01T12:00:03.123Z 228226448\n"},
      {RunEntry(""), "run 2031-03-01T12:00:03.123Z -\n"},
      {RunEntry("-"), "run 2031-03-01T12:00:03.123Z %2D\n"},  // not the empty site
      {RunEntry("a b%\xc3\xa9"), "run 2031-03-01T12:00:03.123Z a%20b%25%C3%A9\n"},
      {IntentEntry(5, 36, kBoot), "intent 2031-03-01T12:00:03.123Z 5 36 " + std::string(kBoot) + "\n"},
      {IntentEntry(7, 7, ""), "intent 2031-03-01T12:00:03.123Z 7 7 -\n"},
      {Entry(JournalEvent::kSend, 7, kD1), "send 2031-03-01T12:00:03.123Z 7 " + kD1 + "\n"},
      {Entry(JournalEvent::kReply, 7, kD1, "approved", "100001"),
       "reply 2031-03-01T12:00:03.123Z 7 " + kD1 + " approved 100001\n"},
      {Entry(JournalEvent::kReply, 12, kD2, "failed"), "reply 2031-03-01T12:00:03.123Z 12 " + kD2 + " failed -\n"},
      {Entry(JournalEvent::kReply, 12, kD2, "unsent"), "reply 2031-03-01T12:00:03.123Z 12 " + kD2 + " unsent -\n"},
      {Entry(JournalEvent::kEnd, 3, {}, "stopped"), "end 2031-03-01T12:00:03.123Z stopped 3\n"},
      {Entry(JournalEvent::kEnd, 0, {}, "complete"), "end 2031-03-01T12:00:03.123Z complete 0\n"},
      {Entry(JournalEvent::kRewrite, 2, kD3), "rewrite 2031-03-01T12:00:03.123Z 2 " + kD3 + "\n"},
      {Entry(JournalEvent::kRewritten), "rewritten 2031-03-01T12:00:03.123Z\n"},
      {Entry(JournalEvent::kGate, 0, {}, {}, "A7"), "gate 2031-03-01T12:00:03.123Z A7\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(JournalLineText(c.entry), c.line);
    // The header goes in front because an entry line alone is no journal: the reader expects the
    // first three lines to be the start, the key check and the file.
    const ParsedJournal parsed = ParseJournal(kHeader + c.line);
    EXPECT_EQ(parsed.damage, "");
    ASSERT_EQ(parsed.entries.size(), 1u);
    EXPECT_EQ(parsed.entries[0], c.entry);
  }
  EXPECT_EQ(JournalHeaderText({std::string(32, '0'), "/data/sales.ccdata"}), kHeader);
  const ParsedJournal header = ParseJournal(kHeader);
  ASSERT_TRUE(header.header);
  EXPECT_EQ(header.header->file, "/data/sales.ccdata");
}

// The count in a message leaves out the event's own word: "send", a time and "1" make 2 fields.
// Single spaces separate fields, so the two spaces at the end of the run line add two empty ones
// and give 4. A number may not be 0 or have a leading zero, which leaves one way to write each
// line number, and an empty line is an unknown event, not a gap to pass over.
TEST(JournalFormat, ALineThatIsNoneIsDamageNamingItsLine) {
  const struct {
    std::string text;
    std::string damage;
  } cases[] = {
      {"kavron batch journal 2\n", "line 1: not the start of a run journal"},
      {"kavron batch journal 1\nkey 12\nfile /a\n", "line 2: no key check"},
      {"kavron batch journal 1\nkey " + kD1 + "\nfile \n", "line 3: no file"},
      {kHeader + "open " + kT + "\n", "line 4: an unknown event"},
      {kHeader + "send " + kT + " 1\n", "line 4: a send line of 2 fields"},
      {kHeader + "send 2031-02-30T12:00:03.123Z 1 " + kD1 + "\n", "line 4: a time that is none"},
      {kHeader + "send " + kT + " 0 " + kD1 + "\n", "line 4: a line number that is none"},
      {kHeader + "send " + kT + " 01 " + kD1 + "\n", "line 4: a line number that is none"},
      {kHeader + "send " + kT + " 1 " + std::string(32, 'A') + "\n", "line 4: a digest that is none"},
      {kHeader + "reply " + kT + " 1 " + kD1 + " charged 1\n", "line 4: an unknown result"},
      {kHeader + "reply " + kT + " 1 " + kD1 + " approved 1-2\n", "line 4: a gate id that is none"},
      {kHeader + "end " + kT + " done 0\n", "line 4: an unknown end"},
      {kHeader + "intent " + kT + " 5 4 -\n", "line 4: a range of records that is none"},
      {kHeader + "intent " + kT + " 0 4 -\n", "line 4: a range of records that is none"},
      {kHeader + "intent " + kT + " 1 4\n", "line 4: an intent line of 3 fields"},
      {kHeader + "end " + kT + " complete\n", "line 4: an end line of 2 fields"},
      {kHeader + "intent " + kT + " 1 4 a%zz\n", "line 4: a boot id that is not encoded"},
      {kHeader + "run " + kT + " a%2\n", "line 4: a site id that is not encoded"},
      {kHeader + "run " + kT + " 1  \n", "line 4: a run line of 4 fields"},
      {kHeader + "rewritten " + kT + "\n\n", "line 5: an unknown event"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseJournal(c.text).damage, c.damage);
  }
}

// A power loss cuts the text anywhere: what follows the last line end is left out, and a
// header cut short is a journal with nothing in it yet.
TEST(JournalFormat, TheTextAfterTheLastLineEndIsLeftOut) {
  // The cut reply has no gate id field and an unfinished result, so reading it as a line would
  // report damage. It must instead be dropped, with complete_size stopping right after the send
  // line, the last one that has its line end.
  const std::string send = "send " + std::string(kT) + " 1 " + kD1 + "\n";
  const std::string text = kHeader + send + "reply " + kT + " 1 " + kD1 + " appr";
  const ParsedJournal parsed = ParseJournal(text);
  EXPECT_EQ(parsed.damage, "");
  EXPECT_EQ(parsed.complete_size, kHeader.size() + send.size());
  EXPECT_THAT(parsed.entries, ElementsAre(Entry(JournalEvent::kSend, 1, kD1)));

  // The last cut takes off the line end and two letters of the file name. Two header lines are
  // whole by then, yet there must be neither a header nor damage, since a shortened name could
  // pass for a real one.
  for (const std::string& cut : {std::string(), std::string("kavron batch"), kHeader.substr(0, kHeader.size() - 3)}) {
    const ParsedJournal short_one = ParseJournal(cut);
    EXPECT_EQ(short_one.damage, "");
    EXPECT_FALSE(short_one.header);
    EXPECT_TRUE(short_one.entries.empty());
  }
}

TEST(JournalFormat, TimesAreUtcWithMilliseconds) {
  EXPECT_EQ(JournalTime(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(JournalTime(1'930'132'803'123), "2031-03-01T12:00:03.123Z");
  EXPECT_EQ(JournalTimeValue("2031-03-01T12:00:03.123Z"), 1'930'132'803'123);
  // In turn: no Z at the end, a space in place of the T, month 13, hour 24, minute 60 and a letter
  // in the year. Hour 24 is refused too, though some time formats allow it for midnight.
  for (const char* none : {"2031-03-01T12:00:03.123", "2031-03-01 12:00:03.123Z", "2031-13-01T12:00:03.123Z",
                           "2031-03-01T24:00:03.123Z", "2031-03-01T12:60:03.123Z", "203a-03-01T12:00:03.123Z"}) {
    EXPECT_FALSE(JournalTimeValue(none)) << none;
  }
}

// --- The replay -----------------------------------------------------------------

struct Expected {
  State state;
  std::string result;
  std::string gate_id;
};

// Goes over the lines of the file by index, so a line the journal says nothing about appears as
// well, as unsent with empty texts. Known(), used further down, counts only the lines that are
// held.
std::vector<Expected> States(const JournalReview& review) {
  std::vector<Expected> states;
  for (std::size_t i = 0; i < review.lines.size(); ++i) {
    const LineRecord& record = review.lines[i];
    states.push_back({record.state, record.result, record.gate_id});
  }
  return states;
}

// Compares the state, result and gate id only. A record's time and site are left out, so the tests
// that care about them check them separately.
MATCHER_P3(Is, state, result, gate_id, "") {
  return arg.state == state && arg.result == result && arg.gate_id == gate_id;
}

TEST(JournalReview, ALineIsWhatTheLatestEntryOfItsNumberAndDigestSays) {
  const std::vector<JournalEntry> entries = {
      RunEntry("1"),
      Entry(JournalEvent::kSend, 1, kD1),
      Entry(JournalEvent::kReply, 1, kD1, "approved", "100001"),
      // Line 3's reply comes before line 2's: a reply names its record.
      Entry(JournalEvent::kSend, 2, kD2),
      Entry(JournalEvent::kSend, 3, kD3),
      Entry(JournalEvent::kReply, 3, kD3, "declined", "100003"),
      Entry(JournalEvent::kReply, 2, kD2, "failed"),
      Entry(JournalEvent::kReply, 4, kD1, "flagged"),
      Entry(JournalEvent::kSend, 5, kD2),
      Entry(JournalEvent::kReply, 5, kD2, "not-found"),
      Entry(JournalEvent::kSend, 6, kD1),
      // Its call failed before the request went out.
      Entry(JournalEvent::kSend, 7, kD3),
      Entry(JournalEvent::kReply, 7, kD3, "unsent"),
  };
  // Line 6 was edited since: its digest is another.
  const JournalReview review = ReviewJournal(entries, {kD1, kD2, kD3, kD1, kD2, kD3, kD3}, kD1, kBoot);
  EXPECT_THAT(States(review),
              ElementsAre(Is(State::kSent, "approved", "100001"), Is(State::kInDoubt, "failed", ""),
                          Is(State::kSent, "declined", "100003"), Is(State::kFlagged, "flagged", ""),
                          Is(State::kUnsent, "", ""), Is(State::kUnsent, "", ""), Is(State::kUnsent, "", "")));
  EXPECT_EQ(review.sent, 2);
  EXPECT_EQ(review.flagged, 1);
  EXPECT_EQ(review.in_doubt, 1);
  EXPECT_EQ(review.lines[1].site, "1");
  EXPECT_EQ(review.last_end, "");  // the run did not end
  EXPECT_EQ(review.gate_ids, (std::unordered_set<std::string>{"100001", "100003"}));
}

TEST(JournalReview, ARewriteRenumbersTheLinesWhenItTookPlace) {
  const std::vector<JournalEntry> before = {
      RunEntry("1"),
      Entry(JournalEvent::kSend, 1, kD1),
      Entry(JournalEvent::kReply, 1, kD1, "approved", "100001"),
      Entry(JournalEvent::kSend, 2, kD2),
      Entry(JournalEvent::kReply, 2, kD2, "failed"),
      Entry(JournalEvent::kEnd, 2, {}, "failed"),
      Entry(JournalEvent::kRewrite, 1, kD3),
  };
  // A rewritten entry settles the matter whatever the file's digest is, here still kD1. Without
  // it, the digest decides: kD3 means the new file is in place, anything else that the old one is.
  // That holds only while the rewrite is the last entry: in the last case a run began after it, so
  // the lines keep their numbers even though the digest matches.
  const struct {
    const char* name;
    std::vector<JournalEntry> after;
    std::string file_digest;
    bool renumbered;
  } cases[] = {
      {"rewritten", {Entry(JournalEvent::kRewritten)}, kD1, true},
      {"cut short after the file's rename", {}, kD3, true},
      {"cut short before it", {}, kD1, false},
      {"the rename failed", {RunEntry("1")}, kD3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<JournalEntry> entries = before;
    entries.insert(entries.end(), c.after.begin(), c.after.end());
    const JournalReview review = ReviewJournal(entries, {kD2, kD2}, c.file_digest, kBoot);
    if (c.renumbered) {
      EXPECT_THAT(States(review), ElementsAre(Is(State::kInDoubt, "failed", ""), Is(State::kUnsent, "", "")));
    } else {
      EXPECT_THAT(States(review), ElementsAre(Is(State::kUnsent, "", ""), Is(State::kInDoubt, "failed", "")));
    }
    EXPECT_TRUE(review.gate_ids.contains("100001"));  // a line that left still accounts for its gate id
  }
}

// A run's intent is on the disk before the records it covers go out; their send lines
// are not yet. After a restart (another boot, or one not known) a record the run that
// did not end may have sent without a trace is in doubt, until a later entry says what
// became of it; in the same boot every line written is there, and the intent says no
// more than they do.
TEST(JournalReview, TheIntentOfARunThatDidNotEndMakesItsRecordsInDoubtAfterARestart) {
  // Earlier than kT, so that the check at the end can tell the intent's time from that of any
  // other entry.
  constexpr const char* kIntentTime = "2031-03-01T12:00:02.000Z";
  JournalEntry intent = IntentEntry(1, 4, kBoot);
  intent.time = kIntentTime;
  const std::vector<JournalEntry> run = {
      RunEntry("7"),
      intent,
      Entry(JournalEvent::kSend, 1, kD1),
      Entry(JournalEvent::kReply, 1, kD1, "approved", "100001"),
      Entry(JournalEvent::kSend, 2, kD2),
  };
  // The result stays empty for a line in doubt through a send without a reply or through an
  // intent. "skipped" is a result of the sent state: the line is not to go out again, though it
  // has no gate id.
  const Expected sent = {State::kSent, "approved", "100001"};
  const Expected in_doubt = {State::kInDoubt, "", ""};
  const Expected unsent = {State::kUnsent, "", ""};
  const Expected skipped = {State::kSent, "skipped", ""};
  const struct {
    const char* name;
    std::vector<JournalEntry> before;  // earlier runs
    std::vector<JournalEntry> after;
    std::string boot;  // of the review
    std::vector<Expected> lines;
  } cases[] = {
      {"the same boot", {}, {}, kBoot, {sent, in_doubt, unsent, unsent}},
      {"another boot", {}, {}, kOtherBoot, {sent, in_doubt, in_doubt, in_doubt}},
      {"a boot not known now", {}, {}, "", {sent, in_doubt, in_doubt, in_doubt}},
      {"the run ended",
       {},
       {Entry(JournalEvent::kEnd, 3, {}, "stopped")},
       kOtherBoot,
       {sent, in_doubt, unsent, unsent}},
      {"a later run began", {}, {RunEntry("7")}, kOtherBoot, {sent, in_doubt, unsent, unsent}},
      {"line 2's call failed before its request went out",
       {},
       {Entry(JournalEvent::kReply, 2, kD2, "unsent")},
       kOtherBoot,
       {sent, unsent, in_doubt, in_doubt}},
      {"settled since",
       {},
       {Entry(JournalEvent::kReply, 3, kD3, "not-found"), Entry(JournalEvent::kReply, 4, kD1, "skipped")},
       kOtherBoot,
       {sent, in_doubt, unsent, skipped}},
      {"line 3 sent by an earlier run",
       {RunEntry("7"), Entry(JournalEvent::kSend, 3, kD3), Entry(JournalEvent::kReply, 3, kD3, "approved", "100001"),
        Entry(JournalEvent::kEnd, 0, {}, "complete")},
       {},
       kOtherBoot,
       {sent, in_doubt, sent, in_doubt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<JournalEntry> entries = c.before;
    entries.insert(entries.end(), run.begin(), run.end());
    entries.insert(entries.end(), c.after.begin(), c.after.end());
    const JournalReview review = ReviewJournal(entries, {kD1, kD2, kD3, kD1}, kD1, c.boot);
    ASSERT_EQ(review.lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i + 1));
      EXPECT_THAT(review.lines[i], Is(c.lines[i].state, c.lines[i].result, c.lines[i].gate_id));
    }
    // Counts the expected lines in doubt by their state, so the review's total is checked against
    // each case without a number of its own in the table.
    EXPECT_EQ(review.in_doubt, std::ranges::count(c.lines, State::kInDoubt, &Expected::state));
  }
  // A line in doubt by the intent alone has its time and the run's site.
  const JournalReview review = ReviewJournal(run, {kD1, kD2, kD3}, kD1, kOtherBoot);
  EXPECT_EQ(review.lines[2].time, kIntentTime);
  EXPECT_EQ(review.lines[2].site, "7");
}

// Overlapping intents of one run: each line takes the latest intent that covers it,
// unless an entry after that intent says what became of the line; the lines no intent
// covers and no entry names are held nowhere.
TEST(JournalReview, EachLineTakesTheLatestIntentThatCoversIt) {
  // Each intent gets a time of its own, which shows in the review which of the overlapping ones a
  // line took. Their boot differs from the one reviewed with, so they count as after a restart.
  const auto intent = [](std::int64_t first, std::int64_t last, const char* time) {
    JournalEntry e = IntentEntry(first, last, kOtherBoot);
    e.time = time;
    return e;
  };
  constexpr const char* kFirst = "2031-03-01T12:00:01.000Z";
  constexpr const char* kSecond = "2031-03-01T12:00:02.000Z";
  constexpr const char* kThird = "2031-03-01T12:00:03.000Z";
  const std::vector<JournalEntry> entries = {
      RunEntry("7"),
      intent(1, 6, kFirst),
      Entry(JournalEvent::kSend, 1, kD1),
      Entry(JournalEvent::kReply, 1, kD1, "approved", "100001"),
      Entry(JournalEvent::kSend, 2, kD2),
      intent(4, 10, kSecond),
      Entry(JournalEvent::kSend, 3, kD3),
      Entry(JournalEvent::kReply, 3, kD3, "declined", "100002"),
      intent(2, 3, kThird),
  };
  std::vector<std::string> lines(12, kD1);
  lines[1] = kD2;
  lines[2] = kD3;
  const JournalReview review = ReviewJournal(entries, lines, kD1, kBoot);
  const struct {
    std::size_t line;
    State state;
    const char* time;
  } expected[] = {
      {1, State::kSent, ""},                                 // replied after the one intent that covers it
      {2, State::kInDoubt, kThird},  {3, State::kSent, ""},  // declined: handled, whatever the later intent
      {4, State::kInDoubt, kSecond}, {5, State::kInDoubt, kSecond},  {6, State::kInDoubt, kSecond},
      {7, State::kInDoubt, kSecond}, {10, State::kInDoubt, kSecond}, {11, State::kUnsent, ""},
      {12, State::kUnsent, ""},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE("line " + std::to_string(e.line));
    EXPECT_EQ(review.lines[e.line - 1].state, e.state);
    if (*e.time != '\0') {
      EXPECT_EQ(review.lines[e.line - 1].time, e.time);
    }
  }
  EXPECT_EQ(review.sent, 2);
  EXPECT_EQ(review.in_doubt, 8);
  EXPECT_EQ(review.lines.Known().size(), 10u);
}

// Intents wider than the file, many of them, and renumbered by a rewrite.
TEST(JournalReview, IntentsCoverOnlyTheLinesTheFileHas) {
  std::vector<JournalEntry> entries = {RunEntry("7")};
  // A thousand ranges of nearly a billion lines each, for a file of two. A replay that stepped
  // through the ranges line by line would not finish in any useful time, so the work has to depend
  // on the entries and the file's lines.
  for (int i = 0; i < 1000; ++i) entries.push_back(IntentEntry(2, 1'000'000'000, kOtherBoot));
  JournalReview review = ReviewJournal(entries, {kD1, kD2}, kD1, kBoot);
  EXPECT_THAT(States(review), ElementsAre(Is(State::kUnsent, "", ""), Is(State::kInDoubt, "", "")));

  entries.push_back(Entry(JournalEvent::kRewrite, 2, kD3));
  entries.push_back(Entry(JournalEvent::kRewritten));
  review = ReviewJournal(entries, {kD1, kD2}, kD3, kBoot);
  EXPECT_THAT(States(review), ElementsAre(Is(State::kInDoubt, "", ""), Is(State::kInDoubt, "", "")));
}

// The element is found in a plain reply and in one carried as escaped text inside another element,
// and spaces around the id are dropped. An element that is empty, has no end tag or is not there
// gives an empty id, so a caller cannot tell these apart.
TEST(ReplyGateId, TheFirstGateIdElementOfAReplyEscapedOrNot) {
  const struct {
    const char* reply;
    const char* gate_id;
  } cases[] = {
      {"<reply><result>Approved</result><gateid>100001</gateid></reply>", "100001"},
      {"<PostXMLResult>&lt;reply&gt;&lt;gateid&gt; 100002 &lt;/gateid&gt;</PostXMLResult>", "100002"},
      {"<reply><gateid></gateid></reply>", ""},
      {"<reply><gateid>100003</reply>", ""},
      {"<reply><result>Error</result></reply>", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GateIdOfReply(c.reply), c.gate_id) << c.reply;
}

}  // namespace
}  // namespace kavron
