#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/connection_settings.h"
#include "core/gateway_client.h"
#include "core/report_list.h"
#include "core/report_records.h"
#include "platform/xml_date_time.h"
#include "services/soap_operation.h"

// A report request as the front ends make it: its inputs, the values of the sent
// operation's fields, and how the call goes out.
namespace kavron {

class Log;

// What a report request reads, as the Reports tab and the connection settings hold it
// when the request begins.
struct ReportInputs {
  std::string user_name;          // ReportUser, the connection settings' ClientID
  std::string password;           // ReportPass
  std::string site_id;            // ReportSite
  xml::LocalDateTime start_date;  // the pickers: a date with the time of day they carry
  xml::LocalDateTime end_date;
  std::string batch_id;
  std::string gateway_id;
  std::string max_records;
  bool record_count_only = false;
  std::string search_document;  // SearchDocument
};

// The date pickers' first value (28 February 2009, 11:00:27.359): the time of day it
// carries stays with every date set or picked later.
inline constexpr xml::LocalDateTime kPickerInitialValue = {2009, 2, 28, 11, 0, 27, 359};

// A date as the pickers hold it once it is set: with kPickerInitialValue's time of day.
constexpr xml::LocalDateTime PickerValueOn(int year, int month, int day) {
  xml::LocalDateTime value = kPickerInitialValue;
  value.year = year;
  value.month = month;
  value.day = day;
  return value;
}

// The short date of the reports' text date fields: "yyyy-MM-dd" (ISO 8601), a form that
// no locale reads another way and that the gateway accepts.
std::string ShortDate(const xml::LocalDateTime& date);

// The values of operation's fields in field order, taken from inputs by the field's
// name: a date as a short date when the field is text, as an XML Schema date-time with
// the local time zone's offset when it is a date-time; "true" or "false" for the
// record-count-only flag.
std::vector<std::string> ReportValues(const services::SoapOperation& operation, const ReportInputs& inputs);

// Whether the request of report sends the field named element (services' field names:
// "SiteID", "BatchID", ...): the inputs a report reads.
bool ReportReads(Report report, std::string_view element);

// The path "Use HTTPRIO" selects; both paths go to request_url ("" on the typed path: the
// reports service's built-in address), and log the raw envelope before the post.
CallOptions ReportCallOptions(const ConnectionSettings& settings, std::string request_url);

// What a report request needs of the window besides splitting and laying out.
class ReportRunHost : public ReportHost {
 public:
  // The run's log.
  virtual Log& log() = 0;
  // The connection settings' "Log Result XML" box, as it is now.
  virtual bool LogResultXml() const = 0;
  virtual void SetTerminateEnabled(bool enabled) = 0;
};

}  // namespace kavron
