#pragma once

#include <cstdint>
#include <string>

// The message records of the transaction service. Members are named exactly like the
// elements they are serialised to, in declaration (wire) order.
namespace kavron::services {

struct PostHTTP {
  std::string postdata;
};

struct PostHTTPResponse {
  std::string PostHTTPResult;
};

struct PostXML {
  std::int32_t clientid = 0;
  std::int32_t siteid = 0;
  std::int32_t priceid = 0;
  std::string password;
  std::string ver;
  std::string product;
  std::string key;
  std::string XMLData;  // the request document, sent as escaped element text
};

struct PostXMLResponse {
  std::string PostXMLResult;  // the reply document, unparsed
};

struct CloseBatch {
  std::string UserName;  // the profile's client identifier
  std::string Password;
  std::int32_t SiteID = 0;
  std::string BatchNumber;
};

struct CloseBatchResponse {
  std::string CloseBatchResult;  // the reply document, unparsed
};

}  // namespace kavron::services
