/*
 * Loads a test fixture as text, filling in its placeholders one after another.
 */
#include "tests/support/fixtures.h"

#include <filesystem>
#include <stdexcept>

#include "build_constants.h"
#include "platform/text.h"
#include "tests/support/temp_folder.h"

namespace kavron::testing {

std::string Fixture(std::string_view relative_path) {
  const std::filesystem::path path = std::filesystem::path(KAVRON_FIXTURES_DIR) / relative_path;
  if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("no fixture " + path.native());
  std::string text = ReadFileBytes(path);
  // Just one newline goes: a file ending in two still yields text that ends in one, and a file
  // without any is left as it is.
  if (text.ends_with('\n')) text.pop_back();
  text = text::ReplaceAll(text, "{{NAMESPACE_HOST}}", build::kNamespaceHost);
  text = text::ReplaceAll(text, "{{MAIN_HTTPS_ORIGIN}}", build::kMainHttpsOrigin);
  return text::ReplaceAll(text, "{{PRODUCT_LABEL}}", build::kProductLabel);
}

}  // namespace kavron::testing
