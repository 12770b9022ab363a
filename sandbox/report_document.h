#pragma once

#include <string>
#include <string_view>

#include "platform/error.h"

// The report documents of the reports service: the report's container element holding
// its records one after another, each record holding its fields, each field written
// start tag, text, end tag (never self-closed, also when empty), with no white space
// anywhere. The client splits the document by the container's start tag and the record's
// end tag, and reads the fields by position.
namespace kavron::sandbox {

struct ReportLayout {
  std::string_view container;  // "OpenBatchReport", "Batches", ...
  std::string_view record;     // "openbatch", "BatchRecord", ...
};

// Writes one report document.
class ReportWriter {
 public:
  explicit ReportWriter(ReportLayout layout);

  void BeginRecord();
  // A field of the record begun last; text is escaped.
  void Field(std::string_view name, std::string_view text);
  void EndRecord();
  // The document; the writer is spent.
  std::string Finish();

 private:
  ReportLayout layout_;
  std::string out_;
};

// Bad input to a report: answered with an error document instead of the report.
class ReportInputError : public Error {
 public:
  ReportInputError(std::string code, const std::string& description) : Error(description), code_(std::move(code)) {}
  const std::string& Code() const { return code_; }

 private:
  std::string code_;
};

// The report's container holding "<result>Error</result>", the response code and the
// description: what the client recognises as an error answer.
std::string WriteReportError(ReportLayout layout, std::string_view code, std::string_view description);

}  // namespace kavron::sandbox
