/*
 * Writes and reads the run journal's text, one line per event. ParseJournal drops an unfinished
 * last line, checks the three header lines, then hands each further line to ParseEntry, which
 * splits it at spaces and checks every field before storing it. JournalLineText is the inverse,
 * and both sides share kEventNames and the "-" and %XX conventions, so a change to a field's order
 * or form must be made in both. Times go through JournalTime and JournalTimeValue, which agree on
 * one fixed-width layout.
 */
#include "batch/journal_format.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace kavron {
namespace {

constexpr std::string_view kKeyTag = "key ";
constexpr std::string_view kFileTag = "file ";
constexpr std::size_t kDigestLength = 32;
constexpr std::size_t kTimeLength = 24;  // 2031-03-01T12:00:03.123Z
constexpr std::size_t kMaxGateIdLength = 40;
constexpr std::int64_t kMaxLine = 1'000'000'000;

struct EventName {
  JournalEvent event;
  std::string_view name;
  // Counts the time too: a reply has time, line, digest, result and gate id, hence 5.
  std::size_t fields;  // after the name
};
constexpr EventName kEventNames[] = {
    {JournalEvent::kRun, "run", 2},
    {JournalEvent::kIntent, "intent", 4},
    {JournalEvent::kSend, "send", 3},
    {JournalEvent::kReply, "reply", 5},
    {JournalEvent::kEnd, "end", 3},
    {JournalEvent::kRewrite, "rewrite", 3},
    {JournalEvent::kRewritten, "rewritten", 1},
    {JournalEvent::kGate, "gate", 2},
};

// The space separates fields and "%" starts an escape, so neither may appear as itself.
bool Plain(unsigned char c) { return c > ' ' && c <= '~' && c != '%'; }

// Empty text becomes "-", since an empty field would leave two spaces in a row. A text that is
// itself "-" is written "%2D" to stay distinct, while "a-b" keeps its hyphen and "a b" becomes
// "a%20b".
std::string Encoded(std::string_view text) {
  if (text.empty()) return "-";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Through unsigned char, bytes above 127 stay positive and index kHex correctly.
    const auto c = static_cast<unsigned char>(ch);
    if (Plain(c) && !(text.size() == 1 && c == '-')) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Lower-case digits are refused, as Encoded writes upper case only.
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of an encoded field; nothing when it is not one ("-" is the empty text).
std::optional<std::string> Decoded(std::string_view field) {
  if (field == "-") return std::string();
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto c = static_cast<unsigned char>(field[i]);
    if (c != '%') {
      if (!Plain(c)) return std::nullopt;
      out += field[i];
      continue;
    }
    // Both digits must be present: in "%4" i is 0 and the size 2, so the field is refused before
    // field[2] is read.
    if (i + 2 >= field.size()) return std::nullopt;
    const int high = HexValue(field[i + 1]);
    const int low = HexValue(field[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%2D" gives 2 * 16 + 13 = 45, the hyphen.
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

bool IsDigest(std::string_view field) {
  // Lower case only, unlike the digits of an escape.
  return field.size() == kDigestLength &&
         std::ranges::all_of(field, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

bool IsJournalGateId(std::string_view field) {
  return !field.empty() && field.size() <= kMaxGateIdLength && std::ranges::all_of(field, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

namespace {

std::optional<std::int64_t> Number(std::string_view field, std::int64_t least) {
  // Ten digits are enough for kMaxLine and cannot overflow the 64-bit value. "07" is refused, but
  // a plain "0" gets through to the check against least.
  if (field.empty() || field.size() > 10 || (field.size() > 1 && field[0] == '0')) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size() || value < least || value > kMaxLine) {
    return std::nullopt;
  }
  return value;
}

template <std::size_t N>
bool OneOf(std::string_view field, const std::string_view (&words)[N]) {
  // find returns the array's end when nothing matches.
  return std::ranges::find(words, field) != std::end(words);
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t space = line.find(' ', start);
    // On the last field space is npos, and the huge length makes substr take the rest of the line.
    // Even an empty line gives one field, so f[0] exists in ParseEntry; a doubled space gives an
    // empty field.
    fields.push_back(line.substr(start, space - start));
    if (space == std::string_view::npos) return fields;
    start = space + 1;
  }
}

// The entry of one event line, or why it is none.
std::optional<JournalEntry> ParseEntry(std::string_view line, std::string& problem) {
  const std::vector<std::string_view> f = Fields(line);
  const auto named = std::ranges::find(kEventNames, f[0], &EventName::name);
  if (named == std::end(kEventNames)) {
    problem = "an unknown event";
    return std::nullopt;
  }
  // The exact count is what lets the cases below index f without further checks; f[1] exists
  // because each event has at least a time.
  if (f.size() != named->fields + 1) {
    // Picks the article for the message: "an intent line of 2 fields", but "a reply line of 2
    // fields".
    const bool vowel = std::string_view("aeiou").find(named->name.front()) != std::string_view::npos;
    problem =
        (vowel ? "an " : "a ") + std::string(named->name) + " line of " + std::to_string(f.size() - 1) + " fields";
    return std::nullopt;
  }
  JournalEntry entry;
  entry.event = named->event;
  if (!JournalTimeValue(f[1])) {
    problem = "a time that is none";
    return std::nullopt;
  }
  entry.time = f[1];
  const auto bad = [&](const char* what) {
    problem = what;
    return std::nullopt;
  };
  switch (entry.event) {
    case JournalEvent::kRun: {
      std::optional<std::string> site = Decoded(f[2]);
      if (!site) return bad("a site id that is not encoded");
      entry.site = std::move(*site);
      break;
    }
    case JournalEvent::kIntent: {
      const std::optional<std::int64_t> first = Number(f[2], 1);
      const std::optional<std::int64_t> last = Number(f[3], 1);
      // A range of one record, such as 5 to 5, is valid; 5 to 3 is not.
      if (!first || !last || *last < *first) return bad("a range of records that is none");
      std::optional<std::string> boot = Decoded(f[4]);
      if (!boot) return bad("a boot id that is not encoded");
      entry.line = *first;
      entry.last = *last;
      entry.boot = std::move(*boot);
      break;
    }
    case JournalEvent::kSend:
    case JournalEvent::kReply: {
      const std::optional<std::int64_t> number = Number(f[2], 1);
      if (!number) return bad("a line number that is none");
      if (!IsDigest(f[3])) return bad("a digest that is none");
      entry.line = *number;
      entry.digest = f[3];
      // A send line ends with the digest, so f[4] and f[5] exist only for a reply.
      if (entry.event == JournalEvent::kSend) break;
      if (!OneOf(f[4], kResults)) return bad("an unknown result");
      if (f[5] != "-" && !IsJournalGateId(f[5])) return bad("a gate id that is none");
      entry.result = f[4];
      // For "-" the gate id stays empty, which JournalLineText turns back into "-".
      if (f[5] != "-") entry.gate_id = f[5];
      break;
    }
    case JournalEvent::kEnd: {
      if (!OneOf(f[2], kEnds)) return bad("an unknown end");
      // 0 is allowed here, unlike in the other events, for a run that ended at no line.
      const std::optional<std::int64_t> number = Number(f[3], 0);
      if (!number) return bad("a line number that is none");
      entry.result = f[2];
      entry.line = *number;
      break;
    }
    case JournalEvent::kRewrite: {
      const std::optional<std::int64_t> removed = Number(f[2], 1);
      if (!removed) return bad("a number of lines that is none");
      if (!IsDigest(f[3])) return bad("a digest that is none");
      entry.line = *removed;
      entry.digest = f[3];
      break;
    }
    case JournalEvent::kRewritten:
      break;
    case JournalEvent::kGate:
      if (!IsJournalGateId(f[2])) return bad("a gate id that is none");
      entry.gate_id = f[2];
      break;
  }
  return entry;
}

}  // namespace

// The time, last, site and boot keep their defaults, so a run or intent entry needs its own fields
// set afterwards.
JournalEntry MakeEntry(JournalEvent event, std::int64_t line, std::string digest, std::string result,
                       std::string gate_id) {
  JournalEntry entry;
  entry.event = event;
  entry.line = line;
  entry.digest = std::move(digest);
  entry.result = std::move(result);
  entry.gate_id = std::move(gate_id);
  return entry;
}

ParsedJournal ParseJournal(std::string_view text) {
  ParsedJournal parsed;
  const std::size_t last_end = text.rfind('\n');
  // Without any line end nothing is complete: no header, a complete_size of 0 and no damage.
  if (last_end == std::string_view::npos) return parsed;
  // For text "abc\nde" the last line end is at 3, so 4 bytes are complete and "de" is left out.
  parsed.complete_size = last_end + 1;
  const std::string_view complete = text.substr(0, parsed.complete_size);

  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < complete.size();) {
    // complete ends in a line end, so this find succeeds for each start inside it.
    const std::size_t end = complete.find('\n', start);
    lines.push_back(complete.substr(start, end - start));
    start = end + 1;
  }
  const auto damaged = [&](std::size_t index, const std::string& what) {
    parsed.damage = "line " + std::to_string(index + 1) + ": " + what;
  };
  if (lines[0] != kJournalMagic) {
    damaged(0, "not the start of a run journal");
    return parsed;
  }
  // The absent header marks this case, as damage stays empty. The first line is checked before it,
  // so a short file of another kind is still reported as damaged.
  if (lines.size() < 3) return parsed;  // its creation was cut short
  if (!lines[1].starts_with(kKeyTag) || !IsDigest(lines[1].substr(kKeyTag.size()))) {
    damaged(1, "no key check");
    return parsed;
  }
  std::optional<std::string> file;
  if (lines[2].starts_with(kFileTag)) file = Decoded(lines[2].substr(kFileTag.size()));
  if (!file || file->empty()) {
    damaged(2, "no file");
    return parsed;
  }
  parsed.header = JournalHeader{std::string(lines[1].substr(kKeyTag.size())), std::move(*file)};
  for (std::size_t i = 3; i < lines.size(); ++i) {
    std::string problem;
    std::optional<JournalEntry> entry = ParseEntry(lines[i], problem);
    if (!entry) {
      // Reading stops at the first bad line. The header and the entries before it stay in parsed,
      // and the lines after it are not looked at.
      damaged(i, problem);
      return parsed;
    }
    parsed.entries.push_back(std::move(*entry));
  }
  return parsed;
}

std::string JournalHeaderText(const JournalHeader& header) {
  return std::string(kJournalMagic) + "\n" + std::string(kKeyTag) + header.key_check + "\n" + std::string(kFileTag) +
         Encoded(header.file) + "\n";
}

std::string JournalLineText(const JournalEntry& e) {
  // The result is dereferenced unchecked, so a new JournalEvent value needs its row in kEventNames
  // before it can be written.
  const auto name = std::ranges::find(kEventNames, e.event, &EventName::event)->name;
  std::string line = std::string(name) + " " + e.time;
  const auto add = [&line](std::string_view field) {
    line += ' ';
    line += field;
  };
  // Gate ids need no escaping here as long as they pass IsJournalGateId, which admits letters and
  // digits only.
  const auto gate = [](const std::string& id) { return id.empty() ? std::string("-") : id; };
  switch (e.event) {
    case JournalEvent::kRun:
      add(Encoded(e.site));
      break;
    case JournalEvent::kIntent:
      add(std::to_string(e.line));
      add(std::to_string(e.last));
      add(Encoded(e.boot));
      break;
    case JournalEvent::kSend:
      add(std::to_string(e.line));
      add(e.digest);
      break;
    case JournalEvent::kReply:
      add(std::to_string(e.line));
      add(e.digest);
      add(e.result);
      add(gate(e.gate_id));
      break;
    case JournalEvent::kEnd:
      add(e.result);
      add(std::to_string(e.line));
      break;
    case JournalEvent::kRewrite:
      add(std::to_string(e.line));
      add(e.digest);
      break;
    case JournalEvent::kRewritten:
      break;
    case JournalEvent::kGate:
      add(gate(e.gate_id));
      break;
  }
  line += '\n';
  return line;
}

std::string JournalTime(std::int64_t unix_milliseconds) {
  using namespace std::chrono;
  const sys_time<milliseconds> time{milliseconds(unix_milliseconds)};
  // floor rounds towards the past, so the clock part is not negative even before 1970: -1 ms gives
  // 23:59:59.999 on 1969-12-31.
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  // Written digit by digit: two of these go into every record's lines.
  std::string text = "0000-00-00T00:00:00.000Z";
  const auto put = [&text](std::size_t at, std::size_t digits, long long value) {
    // Fills the field from its last digit back, so smaller values get leading zeros: 7 in three
    // digits becomes "007".
    for (std::size_t i = at + digits; i-- > at;) {
      text[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
  };
  put(0, 4, static_cast<int>(date.year()));
  put(5, 2, static_cast<unsigned>(date.month()));
  put(8, 2, static_cast<unsigned>(date.day()));
  put(11, 2, clock.hours().count());
  put(14, 2, clock.minutes().count());
  put(17, 2, clock.seconds().count());
  put(20, 3, clock.subseconds().count());
  return text;
}

std::optional<std::int64_t> JournalTimeValue(std::string_view text) {
  // The size is compared first, which makes the fixed positions that follow valid to read.
  if (text.size() != kTimeLength || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != '.' || text[23] != 'Z') {
    return std::nullopt;
  }
  const auto part = [&](std::size_t at, std::size_t size) -> int {
    int value = 0;
    for (std::size_t i = at; i < at + size; ++i) {
      // A sign or space counts as no digit as well; the -1 is caught by the range checks below.
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const int y = part(0, 4), mo = part(5, 2), d = part(8, 2), h = part(11, 2), mi = part(14, 2), s = part(17, 2),
            ms = part(20, 3);
  if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  // Month and day ranges, month lengths and leap years are settled here: 2031-02-30 is refused, as
  // is month 13.
  if (!date.ok()) return std::nullopt;
  // 1970-01-02T00:00:01.500Z gives 86,400,000 + 1,000 + 500 = 86,401,500.
  const milliseconds since = sys_days(date).time_since_epoch() + hours(h) + minutes(mi) + seconds(s) + milliseconds(ms);
  return since.count();
}

std::string JournalTimeNow() {
  using namespace std::chrono;
  return JournalTime(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace kavron
