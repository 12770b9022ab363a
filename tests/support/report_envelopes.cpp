/*
 * Builds the request text that tests compare with or send as the reports client's own, by joining
 * strings instead of calling the serialiser. ReportEnvelope() picks prefix, namespaces and
 * declaration by wire form and operation, then adds the fields between the same closing steps for
 * both forms. EncodedSearchXml() prepares a search document to be passed to it as a field's value.
 */
#include "tests/support/report_envelopes.h"

#include "platform/text.h"
#include "platform/xml_escape.h"
#include "services/reports_contract.h"
#include "services/soap_contract.h"
#include "services/soap_serializer.h"

namespace kavron::testing {

std::string ReportEnvelope(WireForm form, std::string_view operation, const std::vector<ReportField>& fields) {
  const bool typed = form == WireForm::kTyped;
  // Only the raw form of SearchTransactions uses SOAP 1.2; the typed form of the same operation
  // stays with SOAP 1.1.
  const bool soap12 = !typed && operation == services::kSearchTransactionsOperation;
  std::string prefix;
  std::string out;
  if (typed) {
    prefix = "SOAP";
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP:Envelope xmlns:SOAP=\"" +
          std::string(services::kSoap11EnvelopeNamespace) + "\">";
  } else {
    prefix = soap12 ? "soap12" : "soap";
    out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + prefix + ":Envelope xmlns:xsi=\"" +
          std::string(services::kXmlSchemaInstanceNamespace) + "\" xmlns:xsd=\"" +
          std::string(services::kXmlSchemaNamespace) + "\" xmlns:" + prefix + "=\"" +
          std::string(soap12 ? services::kSoap12EnvelopeNamespace : services::kSoap11EnvelopeNamespace) + "\">";
  }
  out += "<" + prefix + ":Body><" + std::string(operation) + " xmlns=\"" + std::string(services::kReportsNamespace) +
         "\">";
  for (const ReportField& field : fields) {
    const std::string name(field.name);
    // The value "a&b" becomes "a&amp;b" in the typed form and stays "a&b" in the raw one, so a raw
    // caller must pass text that is already fit for XML.
    out += "<" + name + ">" + (typed ? xml::EscapeText(field.value) : field.value) + "</" + name + ">";
  }
  out += "</" + std::string(operation) + "></" + prefix + ":Body></" + prefix + ":Envelope>";
  return out;
}

std::string EncodedSearchXml(WireForm form, std::string_view document) {
  // Undoes the escaping because ReportEnvelope() escapes typed values itself; without this step
  // "&lt;" would end up escaped twice.
  if (form == WireForm::kTyped) return text::ReplaceAll(text::ReplaceAll(document, "&lt;", "<"), "&gt;", ">");
  return text::ReplaceAll(text::ReplaceAll(document, "<", "&lt;"), ">", "&gt;");
}

}  // namespace kavron::testing
