#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kavron {

// The running record of what the client exchanged with the gateway: an ordered list
// of lines, appended at the end, emptied only as a whole. Requests are masked before
// they are appended (AppendRequest); everything else goes in as given.
class Log {
 public:
  // Told of every change, so a window can show the lines as they come.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void LineAppended(std::size_t index) = 0;
    virtual void Cleared() = 0;
  };

  void Append(std::string line);
  // Appends a request text with the values of its password and key elements masked.
  void AppendRequest(std::string_view request);
  void Clear();

  const std::vector<std::string>& Lines() const { return lines_; }

  // At most one listener; nullptr detaches it.
  void SetListener(Listener* listener) { listener_ = listener; }

 private:
  std::vector<std::string> lines_;
  Listener* listener_ = nullptr;
};

// The text with the whole content of every element whose local name is "password" or
// "key" (letter case ignored, any prefix) replaced by eight asterisks: its text, CDATA,
// comments and child elements alike, so well-formed text stays well formed. An empty
// element stays empty. Markup is delimited as an XML reader does (quoted attribute
// values, comments, CDATA, processing instructions, declarations). In text that is
// not well formed, a secret element without an end tag is masked to the end of the
// text, and markup that does not end hides all that follows the name of the first
// secret start tag in it. Linear in the text's length.
std::string MaskSecrets(std::string_view xml);

}  // namespace kavron
