#pragma once

#include <string>
#include <vector>

// The reply document of the transaction service: "<reply>", the leading fields, the
// "datablock" element with its fields, "</reply>"; each field written start tag, text,
// end tag, with no white space anywhere. The client's reply parser relies on that form.
namespace kavron::sandbox {

struct ReplyField {
  std::string name;
  std::string value;  // escaped when written
};

struct ReplyDocument {
  std::vector<ReplyField> fields;     // the leading fields, the response code second
  std::vector<ReplyField> datablock;  // the fields inside datablock
};

std::string WriteReply(const ReplyDocument& reply);

}  // namespace kavron::sandbox
