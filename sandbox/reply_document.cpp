#include "sandbox/reply_document.h"

#include "services/soap_serializer.h"

namespace kavron::sandbox {

std::string WriteReply(const ReplyDocument& reply) {
  std::string out = "<reply>";
  for (const ReplyField& field : reply.fields) services::AppendTextElement(out, field.name, field.value);
  out += "<datablock>";
  for (const ReplyField& field : reply.datablock) services::AppendTextElement(out, field.name, field.value);
  out += "</datablock></reply>";
  return out;
}

}  // namespace kavron::sandbox
