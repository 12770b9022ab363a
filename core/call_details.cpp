/*
 * Joins three labelled lines, masking the URL's password before it can enter the text.
 */
#include "core/call_details.h"

#include "platform/url_text.h"

namespace kavron {

std::string CallDetails(std::string_view operation, std::string_view url, std::string_view path) {
  return "URL: " + UrlWithPasswordMasked(url) + "\nPath: " + std::string(path) +
         "\nOperation: " + std::string(operation);
}

}  // namespace kavron
