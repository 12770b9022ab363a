#include "sandbox/reply_document.h"

#include "services/soap_serializer.h"

namespace kavron::sandbox {

namespace {

void WriteField(std::string& out, const ReplyField& field) {
  out += '<';
  out += field.name;
  out += '>';
  out += services::EscapeXmlText(field.value);
  out += "</";
  out += field.name;
  out += '>';
}

}  // namespace

std::string WriteReply(const ReplyDocument& reply) {
  std::string out = "<reply>";
  for (const ReplyField& field : reply.fields) WriteField(out, field);
  out += "<datablock>";
  for (const ReplyField& field : reply.datablock) WriteField(out, field);
  out += "</datablock></reply>";
  return out;
}

}  // namespace kavron::sandbox
