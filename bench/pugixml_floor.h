// pugixml's parse of a document as a floor for the benchmarks: the same work at every
// size. A parse of its own allocates its buffer and nodes afresh, and large blocks come
// straight from the system as untouched pages, so that a ten times larger document cost
// twenty to thirty times as much, in page faults rather than parsing. Here every parse
// takes its memory from one arena, touched before the first timed parse and reused by
// each after it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace kavron::bench {

class PugixmlFloor {
 public:
  // An arena of a few times the document, all of it touched now.
  explicit PugixmlFloor(std::size_t document_size) : arena_(document_size * 6 + (1 << 20), 1) {}
  PugixmlFloor(const PugixmlFloor&) = delete;
  PugixmlFloor& operator=(const PugixmlFloor&) = delete;

  // Parses text, as elements in sequence (a fragment: several replies one after the
  // other are no single document). Returns the parse's status.
  pugi::xml_parse_status Parse(std::string_view text) {
    used_ = 0;
    current_ = this;
    pugi::set_memory_management_functions(Allocate, Deallocate);
    pugi::xml_parse_status status;
    {
      pugi::xml_document document;
      status = document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment).status;
    }
    pugi::set_memory_management_functions(std::malloc, std::free);
    current_ = nullptr;
    return status;
  }

 private:
  static void* Allocate(std::size_t size) {
    PugixmlFloor& floor = *current_;
    const std::size_t at = (floor.used_ + 15) & ~std::size_t{15};
    if (at + size > floor.arena_.size()) return std::malloc(size);  // beyond the arena: as pugixml would
    floor.used_ = at + size;
    return floor.arena_.data() + at;
  }
  static void Deallocate(void* block) {
    const char* const begin = current_->arena_.data();
    const char* const p = static_cast<const char*>(block);
    if (p < begin || p >= begin + current_->arena_.size()) std::free(block);
  }

  static inline PugixmlFloor* current_ = nullptr;
  std::vector<char> arena_;
  std::size_t used_ = 0;
};

}  // namespace kavron::bench
