// The sandbox as an HTTP server, on the wire: what each method gets on the service
// paths, their WSDL, requests without a body, headers as they came, requests that come
// a piece at a time or never end, and several requests on one connection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <pugixml.hpp>
#include <thread>

#include "platform/http_client.h"
#include "services/report_operations.h"
#include "services/transact_operations.h"
#include "tests/support/raw_client.h"
#include "tests/support/sandbox_runner.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Pair;
using ::testing::StartsWith;
using namespace std::chrono_literals;

const std::string kTransactPath = "/wswebservices/transact.asmx";
const std::string kReportsPath = "/wswebservices/reports.asmx";

// The SOAP 1.1 fault a request without a body gets, whole.
const std::string kNoBodyFault =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
    "<soap:Body><soap:Fault><faultcode>soap:Client</faultcode><faultstring>The request has no body: POST a SOAP "
    "envelope</faultstring></soap:Fault></soap:Body></soap:Envelope>";

TEST(SandboxHttp, ServicePathsAnswerEveryMethodButPostWith405) {
  SandboxRunner sandbox;
  httplib::Client client(sandbox.HttpOrigin());
  for (const std::string& path : {kTransactPath, kReportsPath}) {
    const struct {
      const char* name;
      httplib::Result result;
    } cases[] = {
        {"GET", client.Get(path)},
        {"GET with another query", client.Get(path + "?op=PostXML")},
        {"PUT", client.Put(path, "x", "text/xml")},
        {"DELETE", client.Delete(path)},
        {"PATCH", client.Patch(path, "x", "text/xml")},
        {"OPTIONS", client.Options(path)},
        {"HEAD", client.Head(path)},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(path + " " + c.name);
      ASSERT_TRUE(c.result);
      EXPECT_EQ(c.result->status, 405);
      EXPECT_EQ(c.result->get_header_value("Allow"), "POST");
      EXPECT_EQ(c.result->get_header_value("Content-Type"), "text/plain; charset=utf-8");
      if (std::string(c.name) != "HEAD") {
        EXPECT_EQ(c.result->body, "Only POST is served at " + path + ", and GET " + path + "?WSDL for its description");
      }
    }
  }
}

// Its description, wherever it is asked for: the address is the one the request came to.
TEST(SandboxHttp, EachServicePathServesItsWsdlToTheAddressAskedAt) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttpAndHttps);
  HttpClient http;
  http.SetExtraCaBundle(SandboxRunner::CaFile().native());
  for (const std::string& origin : {sandbox.HttpOrigin(), sandbox.HttpsOrigin()}) {
    for (const std::string& path : {kTransactPath, kReportsPath}) {
      for (const char* query : {"?WSDL", "?wsdl"}) {
        SCOPED_TRACE(origin + path + query);
        httplib::Client client(origin);
        client.enable_server_certificate_verification(true);
        client.set_ca_cert_path(SandboxRunner::CaFile().c_str());
        const httplib::Result result = client.Get(path + query);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), "text/xml; charset=utf-8");
        pugi::xml_document wsdl;
        ASSERT_TRUE(wsdl.load_string(result->body.c_str())) << result->body;
        const pugi::xml_node service = wsdl.child("wsdl:definitions").child("wsdl:service");
        EXPECT_EQ(std::string(service.attribute("name").value()), path == kTransactPath ? "transact" : "reports");
        EXPECT_EQ(
            std::string(service
                            .find_child_by_attribute("wsdl:port", "binding",
                                                     path == kTransactPath ? "tns:transactSoap" : "tns:reportsSoap")
                            .child("soap:address")
                            .attribute("location")
                            .value()),
            origin + path);
        EXPECT_EQ(
            std::string(service
                            .find_child_by_attribute("wsdl:port", "binding",
                                                     path == kTransactPath ? "tns:transactSoap12" : "tns:reportsSoap12")
                            .child("soap12:address")
                            .attribute("location")
                            .value()),
            origin + path);
      }
    }
  }
  // The Host header names the address; whatever it holds stays inside the attribute.
  RawConnection connection(sandbox.HttpPort());
  connection.Send("GET " + kTransactPath + "?WSDL HTTP/1.1\r\nHost: gw.example:8080\"/><x a=\"\r\n\r\n");
  const std::optional<std::string> reply = connection.ReadReply(5s);
  ASSERT_TRUE(reply);
  pugi::xml_document wsdl;
  const std::string body = reply->substr(reply->find("\r\n\r\n") + 4);
  ASSERT_TRUE(wsdl.load_string(body.c_str())) << body;
  EXPECT_EQ(std::string(wsdl.child("wsdl:definitions")
                            .child("wsdl:service")
                            .child("wsdl:port")
                            .child("soap:address")
                            .attribute("location")
                            .value()),
            "http://gw.example:8080\"/><x a=\"" + kTransactPath);
}

// A POST without a body is a request like any other, answered at once, with a fault,
// whether it says Content-Length: 0 or nothing of its length.
TEST(SandboxHttp, APostWithoutABodyGetsASoapFault) {
  SandboxRunner sandbox;
  for (const std::string& path : {kTransactPath, kReportsPath}) {
    for (const char* length : {"Content-Length: 0\r\n", ""}) {
      SCOPED_TRACE(path + (*length != '\0' ? " with Content-Length: 0" : " without a Content-Length"));
      RawConnection connection(sandbox.HttpPort());
      connection.Send("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + length + "\r\n");
      // Less than the time a server that waited for more would take to give up.
      const std::optional<std::string> reply = connection.ReadReply(3s);
      ASSERT_TRUE(reply);
      EXPECT_THAT(*reply, StartsWith("HTTP/1.1 500 Internal Server Error\r\n"));
      EXPECT_THAT(*reply, HasSubstr("\r\nContent-Type: text/xml; charset=utf-8\r\n"));
      EXPECT_THAT(*reply, EndsWith("\r\n\r\n" + kNoBodyFault));
    }
  }
}

TEST(SandboxHttp, RecordsHeadersInTheOrderTheyCameEmptyOnesToo) {
  SandboxRunner sandbox;
  const std::string body = PostXmlEnvelope(WireForm::kRaw, SaleDocument("4111111111111111", "2.00"));
  RawConnection connection(sandbox.HttpPort());
  connection.Send("POST " + kTransactPath + " HTTP/1.1\r\nZ-Last: 1\r\nHost: h\r\nSOAPAction:\r\nA-First:  x y \r\n" +
                  "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  ASSERT_TRUE(connection.ReadReply(5s));
  const sandbox::ReceivedRequest received = sandbox.LastReceived();
  EXPECT_EQ(received.request_line, "POST " + kTransactPath + " HTTP/1.1");
  EXPECT_THAT(received.headers,
              ElementsAre(Pair("Z-Last", "1"), Pair("Host", "h"), Pair("SOAPAction", ""), Pair("A-First", "x y"),
                          Pair("Content-Length", std::to_string(body.size()))));
  EXPECT_EQ(received.body, body);
}

// Requests sent one behind the other on a connection are answered in order.
TEST(SandboxHttp, AnswersRequestsSentBackToBackInOrder) {
  SandboxRunner sandbox;
  RawConnection connection(sandbox.HttpPort());
  std::string requests;
  for (const char* amount : {"1.00", "2.00", "3.00"}) {
    const std::string body = PostXmlEnvelope(WireForm::kRaw, SaleDocument("4111111111111111", amount));
    requests += "POST " + kTransactPath + " HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\n\r\n" + body;
  }
  requests += "GET /nowhere HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n";
  connection.Send(requests);
  for (const char* amount : {"1.00", "2.00", "3.00"}) {
    const std::optional<std::string> reply = connection.ReadReply(5s);
    ASSERT_TRUE(reply);
    EXPECT_THAT(*reply, HasSubstr(std::string("<amount>") + amount + "</amount>"));
  }
  const std::string last = connection.ReadUntilClosed(5s);
  EXPECT_THAT(last, StartsWith("HTTP/1.1 404 Not Found\r\n"));
  EXPECT_THAT(last, HasSubstr("\r\nConnection: close\r\n"));
  EXPECT_TRUE(connection.Closed());
  EXPECT_EQ(sandbox.Site(228226448).open_batch.size(), 3u);
}

// A request that does not arrive whole within the deadline gets 408 and its connection
// closed; a request that comes whole in time, however slowly, is served.
TEST(SandboxHttp, ARequestTooSlowToArriveGets408) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttp, sandbox::ServerOptions{.request_deadline = 1500ms});
  const std::string body = PostXmlEnvelope(WireForm::kRaw, SaleDocument("4111111111111111", "4.00"));
  const std::string request = "POST " + kTransactPath +
                              " HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                              body;

  RawConnection slow(sandbox.HttpPort());
  slow.Send(request.substr(0, 100));
  const std::string answer = slow.ReadUntilClosed(10s);
  EXPECT_THAT(answer, StartsWith("HTTP/1.1 408 Request Timeout\r\n"));
  EXPECT_THAT(answer, EndsWith("\r\n\r\nThe request did not arrive whole within 1500 ms"));
  EXPECT_TRUE(slow.Closed());

  RawConnection steady(sandbox.HttpPort());
  for (std::size_t at = 0; at < request.size(); at += request.size() / 4 + 1) {
    steady.Send(request.substr(at, request.size() / 4 + 1));
    std::this_thread::sleep_for(200ms);
  }
  const std::optional<std::string> reply = steady.ReadReply(5s);
  ASSERT_TRUE(reply);
  EXPECT_THAT(*reply, StartsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(sandbox.Site(228226448).open_batch.size(), 1u);
}

TEST(SandboxHttp, HeadsThatCannotBeServedGetTheirStatus) {
  SandboxRunner sandbox;
  const struct {
    const char* name;
    std::string request;
    const char* status_line;
  } cases[] = {
      {"no request line", "\r\n\r\nnot http\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
      {"a bad header", "GET / HTTP/1.1\r\nno colon\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
       "HTTP/1.1 400 Bad Request\r\n"},
      {"chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "HTTP/1.1 411 Length Required\r\n"},
      {"HTTP/2", "GET / HTTP/2.0\r\n\r\n", "HTTP/1.1 505 HTTP Version Not Supported\r\n"},
      {"a body too large", "POST / HTTP/1.1\r\nContent-Length: 16777217\r\n\r\n", "HTTP/1.1 413 Content Too Large\r\n"},
      {"a head too large", "GET / HTTP/1.1\r\nX: " + std::string(70'000, 'a') + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection connection(sandbox.HttpPort());
    connection.Send(c.request);
    const std::string answer = connection.ReadUntilClosed(5s);
    EXPECT_THAT(answer, StartsWith(c.status_line));
    EXPECT_THAT(answer, HasSubstr("\r\nConnection: close\r\n"));
    EXPECT_TRUE(connection.Closed());
  }
  EXPECT_TRUE(sandbox.Received().empty());
}

}  // namespace
}  // namespace kavron::testing
