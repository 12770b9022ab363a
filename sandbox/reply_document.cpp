/*
 * Builds the reply in one string, fields in vector order; the datablock element is written even
 * when it has no fields.
 */
#include "sandbox/reply_document.h"

#include "platform/xml_escape.h"

namespace kavron::sandbox {

std::string WriteReply(const ReplyDocument& reply) {
  std::string out = "<reply>";
  for (const ReplyField& field : reply.fields) xml::AppendTextElement(out, field.name, field.value);
  out += "<datablock>";
  for (const ReplyField& field : reply.datablock) xml::AppendTextElement(out, field.name, field.value);
  out += "</datablock></reply>";
  return out;
}

}  // namespace kavron::sandbox
