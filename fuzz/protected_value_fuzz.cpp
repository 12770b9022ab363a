// A password or key as the settings file holds it, unprotected with the user's key: a
// clear value comes back as it is; a protected one either opens (and protecting what it
// opened to opens to the same again) or says why not, with one of the reasons a stored
// value can have.
//
// Input: the stored value.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/data_protection.h"

namespace {

using kavron::DataProtection;
using kavron::fuzz::Require;

// A key folder of the run's own with a key in it, removed at exit.
class KeyFolder {
 public:
  KeyFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "protected_value_fuzz.XXXXXX").native();
    Require(::mkdtemp(name.data()) != nullptr, "a folder for the key", name);
    path_ = name;
    DataProtection(path_).Protect("made");
  }
  ~KeyFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const KeyFolder folder;
  static DataProtection protection(folder.Path());
  const std::string_view stored = kavron::fuzz::AsText(data, size);
  std::string problem;
  const std::optional<std::string> clear = protection.Unprotect(stored, &problem);
  if (!DataProtection::IsProtected(stored)) {
    Require(clear == std::string(stored), "a clear value comes back as it is");
    return 0;
  }
  if (clear) {
    Require(protection.Unprotect(protection.Protect(*clear)) == clear, "what opened protects and opens again");
    return 0;
  }
  Require(problem == "the stored value is damaged" ||
              problem == "it holds another key than the one the value was protected with (or the value is damaged)",
          "a value that does not open says why", problem);
  return 0;
}
