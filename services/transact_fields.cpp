/*
 * Flattens each record into a fixed-size array of element name and text value, which the port's
 * methods hand to the client's Invoke. Names and order match the field tables in
 * transact_operations.h, so a change to one belongs in the other.
 */
#include "services/transact_fields.h"

#include <string>

namespace kavron::services {

std::array<SoapField, 1> SoapFields(const PostHTTP& record) { return {SoapField{"postdata", record.postdata}}; }

// An id left at its default goes out as "0", not as an empty element.
std::array<SoapField, 8> SoapFields(const PostXML& record) {
  return {
      SoapField{"clientid", std::to_string(record.clientid)},
      SoapField{"siteid", std::to_string(record.siteid)},
      SoapField{"priceid", std::to_string(record.priceid)},
      SoapField{"password", record.password},
      SoapField{"ver", record.ver},
      SoapField{"product", record.product},
      SoapField{"key", record.key},
      SoapField{"XMLData", record.XMLData},
  };
}

// BatchNumber is text, so leading zeros survive.
std::array<SoapField, 4> SoapFields(const CloseBatch& record) {
  return {
      SoapField{"UserName", record.UserName},
      SoapField{"Password", record.Password},
      SoapField{"SiteID", std::to_string(record.SiteID)},
      SoapField{"BatchNumber", record.BatchNumber},
  };
}

}  // namespace kavron::services
