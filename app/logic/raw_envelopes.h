#pragma once

#include <string>
#include <string_view>

#include "app/logic/connection_settings.h"

namespace kavron {

// The raw path's PostXML envelope with its placeholders replaced in order: client id,
// site, price, password, version, product, key (each escaped for XML, so that any
// credential keeps the envelope well-formed), and last the request document as
// ConvertForRawPath gives it.
std::string FillPostXmlEnvelope(const ConnectionSettings& settings, std::string_view converted_document);

// The raw path's CloseBatch envelope with its placeholders replaced in order: client id
// (UserName), password, site, batch number, each escaped for XML.
std::string FillCloseBatchEnvelope(std::string_view user, std::string_view password, std::string_view site,
                                   std::string_view batch_number);

}  // namespace kavron
