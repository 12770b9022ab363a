/*
 * Copies the connection settings, with a document or a batch number, field by field into the
 * record types of the services layer; nothing is sent from here.
 */
#include "app/logic/typed_requests.h"

#include "app/logic/request_document.h"
#include "platform/text.h"

namespace kavron {

services::PostXML TypedPostXML(const ConnectionSettings& settings, std::string_view document) {
  services::PostXML record;
  record.clientid = text::StrToInt(settings.client_id);
  record.siteid = text::StrToInt(settings.site_id);
  record.priceid = text::StrToInt(settings.price_id);
  record.password = settings.password;
  record.ver = settings.version;
  record.product = settings.product;
  record.key = settings.key;
  record.XMLData = ConvertForTypedPath(document);
  return record;
}

services::CloseBatch TypedCloseBatch(const ConnectionSettings& settings, std::string_view batch_number) {
  services::CloseBatch record;
  // The client id stays text here, so one that TypedPostXML refuses still passes; only the site id
  // must be a whole number.
  record.UserName = settings.client_id;
  record.SiteID = text::StrToInt(settings.site_id);
  record.Password = settings.password;
  record.BatchNumber = batch_number;
  return record;
}

}  // namespace kavron
