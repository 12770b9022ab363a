/*
 * Builds a report, or the error answer that replaces it, by appending tags and fields to one
 * string. A ReportWriter expects BeginRecord, its Fields and EndRecord for each record, then
 * Finish once; it does not check this order. Container and record names are written as they are,
 * without escaping.
 */
#include "sandbox/report_document.h"

#include "platform/xml_escape.h"

namespace kavron::sandbox {

namespace {

void AppendTag(std::string& out, std::string_view prefix, std::string_view name) {
  out += prefix;
  out += name;
  out += '>';
}

}  // namespace

ReportWriter::ReportWriter(ReportLayout layout) : layout_(layout) { AppendTag(out_, "<", layout_.container); }

void ReportWriter::BeginRecord() { AppendTag(out_, "<", layout_.record); }

void ReportWriter::Field(std::string_view name, std::string_view text) { xml::AppendTextElement(out_, name, text); }

void ReportWriter::EndRecord() { AppendTag(out_, "</", layout_.record); }

std::string ReportWriter::Finish() {
  AppendTag(out_, "</", layout_.container);
  // A member is not moved on return by itself; the explicit move avoids copying the whole
  // document.
  return std::move(out_);
}

std::string WriteReportError(ReportLayout layout, std::string_view code, std::string_view description) {
  std::string out;
  AppendTag(out, "<", layout.container);
  xml::AppendTextElement(out, "result", "Error");
  xml::AppendTextElement(out, "responsecode", code);
  xml::AppendTextElement(out, "description", description);
  AppendTag(out, "</", layout.container);
  return out;
}

}  // namespace kavron::sandbox
