/*
 * Checks that a request enters the log with its password and key elements masked and otherwise
 * unchanged. The first helpers build SOAP envelopes, either from typed fields, optionally passed
 * through the rewriter, or by filling in a raw template. These go through Log::AppendRequest and
 * are read back with Lines(), while the tables of odd and malformed markup call MaskSecrets
 * directly. The last test shows that Log::Append, used for replies, masks nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "log/log.h"
#include "platform/text.h"
#include "services/soap_operation.h"
#include "services/soap_rewrite.h"
#include "services/transact_operations.h"

namespace kavron {
namespace {

using namespace services;
using testing::ElementsAre;

std::string TypedPostXML() {
  // The values go to the operation's fields by position. The password has an "&", which the
  // serializer writes as "&amp;", so the mask has to cover the escaped form.
  const std::string values[] = {"1032", "0", "0", "s3cr&t", "", "", "KEY-123", "<request><keyid>9</keyid></request>"};
  return SerializeSoapRequest(kPostXML, TypedFields(kPostXML, values));
}

std::string TypedCloseBatch() {
  const std::string values[] = {"1032", "pw", "0", ""};
  return SerializeSoapRequest(kCloseBatch, TypedFields(kCloseBatch, values));
}

// Takes the request by value because the rewriter changes it in place; the caller's text stays as
// it was. The log is there only to satisfy the call.
std::string Rewritten(std::string request) {
  Log unused;
  RewriteSoapRequest("PostXML", request, unused, false);
  return request;
}

std::string RawPostXML() {
  // Filling a template is plain text replacement and escapes nothing, so the password is given
  // already escaped. It then reads the same as on the typed path, and one expected secret serves
  // both.
  std::string envelope = text::ReplaceAll(PostXMLEnvelope, kPasswordPlaceholder, "s3cr&amp;t");
  envelope = text::ReplaceAll(envelope, kKeyPlaceholder, "KEY-123");
  return text::ReplaceAll(envelope, kRequestXmlPlaceholder, "<request><keyid>9</keyid></request>");
}

std::string RawCloseBatch() { return text::ReplaceAll(CloseBatchEnvelope, kPasswordPlaceholder, "pw"); }

TEST(Masking, EnvelopesOfBothPathsHaveTheirPasswordAndKeyMasked) {
  struct Secret {
    std::string sent, logged;
  };
  const Secret password{"<password>s3cr&amp;t</password>", "<password>********</password>"};
  const Secret key{"<key>KEY-123</key>", "<key>********</key>"};
  const Secret close_password{"<Password>pw</Password>", "<Password>********</Password>"};
  struct Case {
    const char* name;
    std::string envelope;
    std::vector<Secret> secrets;
  } cases[] = {
      {"typed PostXML", TypedPostXML(), {password, key}},
      {"typed PostXML rewritten", Rewritten(TypedPostXML()), {password, key}},
      {"typed CloseBatch", TypedCloseBatch(), {close_password}},
      {"raw PostXML", RawPostXML(), {password, key}},
      {"raw CloseBatch", RawCloseBatch(), {close_password}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected = c.envelope;
    for (const Secret& secret : c.secrets) {
      // If the secret were not in the envelope, the replacement below would change nothing and the
      // test would pass without having masked anything.
      ASSERT_NE(expected.find(secret.sent), std::string::npos) << expected;
      expected = text::ReplaceAll(expected, secret.sent, secret.logged);
    }
    Log log;
    log.AppendRequest(c.envelope);
    // Only the secrets change; "keyid" inside XMLData is no key.
    EXPECT_THAT(log.Lines(), ElementsAre(expected));
  }
}

// The name after the prefix decides, whole and in any letter case, so "keyid" and "passwords" are
// left alone. The tag keeps its prefix, case and attributes. The mask is eight asterisks even for
// a single letter, so it does not give away the length of the secret.
TEST(Masking, AnyPrefixAndLetterCase) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<NS1:Password>a</NS1:Password>", "<NS1:Password>********</NS1:Password>"},
      {"<soap12:PASSWORD>a</soap12:PASSWORD>", "<soap12:PASSWORD>********</soap12:PASSWORD>"},
      {"<t:KeY x=\"1\">abc</t:KeY>", "<t:KeY x=\"1\">********</t:KeY>"},
      {"<key></key><Password/>", "<key></key><Password/>"},  // empty stays empty
      {"<keyid>7</keyid><passwords>x</passwords>", "<keyid>7</keyid><passwords>x</passwords>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    Log log;
    log.AppendRequest(c.in);
    EXPECT_THAT(log.Lines(), ElementsAre(c.out));
  }
}

struct MaskCase {
  const char* in;
  const char* out;
};

void ExpectMasked(std::initializer_list<MaskCase> cases) {
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(MaskSecrets(c.in), c.out);
  }
}

// Whatever a secret element holds is masked as a whole; markup that only looks like one
// (in a comment, CDATA or an attribute value) is no element.
TEST(Masking, EveryShapeOfXmlIsReadAsAnXmlReaderReadsIt) {
  // A ">" or "/>" inside a quoted attribute value does not end the tag. End tags within CDATA or a
  // comment do not count, and nested elements of the same name do: in
  // "a<password>b</password>c</password>d" the mask runs to the second end tag and leaves only the
  // "d". In the DOCTYPE cases a lone quote inside a processing instruction or comment must not
  // open a string, or the real key after it would be missed.
  ExpectMasked({
      {"<password a=\"/>\">s3cret</password>", "<password a=\"/>\">********</password>"},
      {"<key a=\">\">secret</key>", "<key a=\">\">********</key>"},
      {"<key a='>' b=\"'\">secret</key>", "<key a='>' b=\"'\">********</key>"},
      {"<password><![CDATA[s3cret]]></password>", "<password>********</password>"},
      {"<password><![CDATA[</password>]]>s3cret</password>", "<password>********</password>"},
      {"<password>s3<!-- c -->cret</password>", "<password>********</password>"},
      {"<password>s3<!-- </password> -->cret</password>", "<password>********</password>"},
      {"<password><?pi s3cret?></password>", "<password>********</password>"},
      {"<password>s3<b>cr</b>et<c/></password>", "<password>********</password>"},
      {"<password>a<password>b</password>c</password>d", "<password>********</password>d"},
      {"<password\n>s3cret</password\t>", "<password\n>********</password\t>"},
      {"<password> </password>", "<password>********</password>"},
      {"<!-- <password>x</password> --><![CDATA[<key>k</key>]]><r a=\"<key>k</key>\"/>",
       "<!-- <password>x</password> --><![CDATA[<key>k</key>]]><r a=\"<key>k</key>\"/>"},
      {"<!DOCTYPE r [<!ENTITY e \"<key>\">]><r><key>k</key></r>",
       "<!DOCTYPE r [<!ENTITY e \"<key>\">]><r><key>********</key></r>"},
      {"<!DOCTYPE r [<?pi '?><![IGNORE[<key>]]><!-- ' -->]><r><key>k</key></r>",
       "<!DOCTYPE r [<?pi '?><![IGNORE[<key>]]><!-- ' -->]><r><key>********</key></r>"},
  });
}

// Text that is not well formed: the mask runs from the start tag to the matching end
// tag, or to the end of the text when there is none.
TEST(Masking, MalformedTextIsMaskedToTheEndTagOrTheEnd) {
  // Where the start tag itself does not end, the mask follows straight after the element's name,
  // so an attribute value cut short is covered too. A bare "<password" has nothing after the name
  // and stays as it is. An unclosed comment, attribute or DOCTYPE hides no secret: a start tag's
  // name found in it masks the rest of the text.
  ExpectMasked({
      {"<r><password>s3cret", "<r><password>********"},
      {"<password>s3<!-- </password>", "<password>********"},
      {"<password><![CDATA[s3</password>", "<password>********"},
      {"<password><b>s3cret</password>tail", "<password>********</password>tail"},
      {"<password a=\"s3cret", "<password********"},
      {"<password", "<password"},
      {"<password\"x\">s3cret</password>", "<password\"x\">********</password>"},
      // Markup that does not end: everything after a secret start tag's name in it.
      {"<r a=\"<password>s3cret</password>", "<r a=\"<password********"},
      {"<!-- <Key>s3cret</Key>", "<!-- <Key********"},
      {"<!DOCTYPE r [<!ENTITY a \"x\"> <password>s3cret</password>",
       "<!DOCTYPE r [<!ENTITY a \"x\"> <password********"},
  });
}

TEST(Masking, RepliesGoInUnchanged) {
  // The reply holds elements that would be masked in a request, so an unchanged line shows that
  // the masking belongs to AppendRequest and not to the log as a whole.
  const std::string reply =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><PostXMLResponse>"
      "<PostXMLResult><reply><password>p</password><key>k</key></reply></PostXMLResult>"
      "</PostXMLResponse></soap:Body></soap:Envelope>";
  Log log;
  log.Append(reply);
  EXPECT_THAT(log.Lines(), ElementsAre(reply));
}

}  // namespace
}  // namespace kavron
