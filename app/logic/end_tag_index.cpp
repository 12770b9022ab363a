#include "app/logic/end_tag_index.h"

namespace kavron {

namespace {

struct Key {
  std::size_t length = 0;
  bool terminated = false;  // ends with ">"; otherwise stops before a "<"
};

// The key of the "</" at the start of s; length 0 when s has neither "<" nor ">" after it.
Key KeyAt(std::string_view s) {
  for (std::size_t j = 2; j < s.size(); ++j) {
    if (s[j] == '>') return {j + 1, true};
    if (s[j] == '<') return {j, false};
  }
  return {};
}

bool StartsWithEndTagOpener(std::string_view s) { return s.size() >= 2 && s[0] == '<' && s[1] == '/'; }

}  // namespace

void EndTagIndex::Build() {
  built_ = true;
  for (std::size_t q = text_.find("</"); q != std::string_view::npos; q = text_.find("</", q + 2)) {
    const Key key = KeyAt(text_.substr(q));
    if (key.length == 0) break;  // no markup after it: no probe can end here
    Bucket& bucket = buckets_[text_.substr(q, key.length)];
    bucket.all.push_back(q);
    const std::size_t after = q + key.length;
    if (key.terminated && after < text_.size() && text_[after] != '<') bucket.text_follows.push_back(q);
  }
}

std::size_t EndTagIndex::Find(std::string_view probe, std::size_t from) {
  const Key key = KeyAt(probe);
  if (!StartsWithEndTagOpener(probe) || key.length == 0) return text_.find(probe, from);
  if (!built_) Build();

  const auto it = buckets_.find(probe.substr(0, key.length));
  if (it == buckets_.end()) return std::string_view::npos;
  Bucket& bucket = it->second;
  const bool whole_key = probe.size() == key.length;
  const bool text_follows = key.terminated && !whole_key && probe[key.length] != '<';
  const std::vector<std::size_t>& candidates = text_follows ? bucket.text_follows : bucket.all;
  std::size_t& next = text_follows ? bucket.text_follows_next : bucket.all_next;

  while (next < candidates.size() && candidates[next] < from) ++next;
  for (std::size_t i = next; i < candidates.size(); ++i) {
    const std::size_t at = candidates[i];
    if (whole_key || text_.substr(at, probe.size()) == probe) return at;
  }
  return std::string_view::npos;
}

}  // namespace kavron
