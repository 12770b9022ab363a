#pragma once

#include <string>
#include <string_view>

namespace kavron {

// The details of a failed gateway call, for the error box's "Show Details..." part:
// one line each for the URL posted to, the path that posted (path names it) and the
// operation; the transport's own details, if any, follow them. A password in the URL's
// user part shows as eight asterisks.
//
//   URL: https://gateway.example/wswebservices/transact.asmx
//   Path: raw ("Use HTTPRIO" clear), the SOAP envelope posted as text
//   Operation: PostXML
std::string CallDetails(std::string_view operation, std::string_view url, std::string_view path);

}  // namespace kavron
