// The sandbox as an HTTP server, on the wire: what each method gets on the service
// paths, their WSDL, requests without a body, headers as they came, requests that come
// a piece at a time or never end, several requests on one connection, and senders that
// wait to be told to go on before their body.
#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <pugixml.hpp>
#include <thread>

#include "platform/http_client.h"
#include "services/report_operations.h"
#include "services/transact_operations.h"
#include "tests/support/network/raw_client.h"
#include "tests/support/network/sandbox_runner.h"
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
    // Each request is made while the array is being initialised, in the order written, over the
    // one client; the loop below only looks at the results. A method added here needs nothing but
    // a row, unless, like HEAD, its answer carries no body to compare.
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
      // An answer to HEAD has the headers of the refusal but no body, so the text is compared for
      // the other six only.
      if (std::string(c.name) != "HEAD") {
        EXPECT_EQ(c.result->body, "Only POST is served at " + path + ", and GET " + path + "?WSDL for its description");
      }
    }
  }
}

// Its description, wherever it is asked for: the address is the one the request came to.
TEST(SandboxHttp, EachServicePathServesItsWsdlToTheAddressAskedAt) {
  // Both listeners run, as the address in the WSDL has to follow the scheme and port of the
  // request: asked over HTTPS, it must name the HTTPS origin, not the HTTP one.
  SandboxRunner sandbox(SandboxRunner::Serve::kHttpAndHttps);
  HttpClient http;
  http.SetExtraCaBundle(SandboxRunner::CaFile().native());
  for (const std::string& origin : {sandbox.HttpOrigin(), sandbox.HttpsOrigin()}) {
    for (const std::string& path : {kTransactPath, kReportsPath}) {
      for (const char* query : {"?WSDL", "?wsdl"}) {
        SCOPED_TRACE(origin + path + query);
        httplib::Client client(origin);
        client.enable_server_certificate_verification(true);
        // The test's own CA file is what lets verification of the HTTPS listener succeed; over the
        // HTTP origin it has nothing to act on.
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
  // Put into the attribute unescaped, the quote in this Host would end it and the rest would open
  // an element x. Escaped, the value parses back to exactly what was sent, which is what the
  // comparison below asks for.
  connection.Send("GET " + kTransactPath + "?WSDL HTTP/1.1\r\nHost: gw.example:8080\"/><x a=\"\r\n\r\n");
  const std::optional<std::string> reply = connection.ReadReply(5s);
  ASSERT_TRUE(reply);
  pugi::xml_document wsdl;
  const std::string body = reply->substr(reply->find("\r\n\r\n") + 4);
  ASSERT_TRUE(wsdl.load_string(body.c_str())) << body;
  // child() takes the first node of a name, so this also relies on the first wsdl:port being the
  // SOAP 1.1 one, the one with a soap:address.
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
  // The names run against the alphabet and SOAPAction has no value, so a store that sorted its
  // headers or dropped empty ones would show. A-First has two spaces before its value and one
  // after.
  connection.Send("POST " + kTransactPath + " HTTP/1.1\r\nZ-Last: 1\r\nHost: h\r\nSOAPAction:\r\nA-First:  x y \r\n" +
                  "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  ASSERT_TRUE(connection.ReadReply(5s));
  const sandbox::ReceivedRequest received = sandbox.LastReceived();
  EXPECT_EQ(received.request_line, "POST " + kTransactPath + " HTTP/1.1");
  // The blanks around a value are gone while the one within it stays: "  x y " comes out as "x y".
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
  // The last one asks for the connection to be closed, which gives ReadUntilClosed below an end to
  // wait for, and its 404 cannot be mistaken for the answer to a sale.
  requests += "GET /nowhere HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n";
  connection.Send(requests);
  // The amounts differ so that each reply can be told from its neighbours: answered out of order,
  // the first read would not hold 1.00. ReadReply has to take one reply and leave the rest for the
  // next call.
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
// closed; a request that comes whole in time, however slowly, is served (the two at
// once).
TEST(SandboxHttp, ARequestTooSlowToArriveGets408) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttp, sandbox::ServerOptions{.request_deadline = 1500ms});
  const std::string body = PostXmlEnvelope(WireForm::kRaw, SaleDocument("4111111111111111", "4.00"));
  const std::string request = "POST " + kTransactPath +
                              " HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                              body;

  RawConnection slow(sandbox.HttpPort());
  // Enough to carry the whole head and the start of the body: with a Content-Length of three
  // digits the head is 76 bytes, so 24 of the body follow. The deadline thus has to cover the body
  // as well as the head.
  slow.Send(request.substr(0, 100));

  RawConnection steady(sandbox.HttpPort());
  // Rounding the piece up makes it four pieces at most: 1003 bytes go as 251, 251, 251 and 250,
  // where pieces of 250 would leave a fifth. The last is sent after three pauses, about 600 ms in,
  // well within the 1500 ms.
  for (std::size_t at = 0; at < request.size(); at += request.size() / 4 + 1) {
    steady.Send(request.substr(at, request.size() / 4 + 1));
    std::this_thread::sleep_for(200ms);
  }
  const std::optional<std::string> reply = steady.ReadReply(5s);
  ASSERT_TRUE(reply);
  EXPECT_THAT(*reply, StartsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(sandbox.Site(228226448).open_batch.size(), 1u);

  const std::string answer = slow.ReadUntilClosed(10s);
  EXPECT_THAT(answer, StartsWith("HTTP/1.1 408 Request Timeout\r\n"));
  EXPECT_THAT(answer, EndsWith("\r\n\r\nThe request did not arrive whole within 1500 ms"));
  EXPECT_TRUE(slow.Closed());
}

TEST(SandboxHttp, HeadsThatCannotBeServedGetTheirStatus) {
  SandboxRunner sandbox;
  // Each request is refused on its head: no body is sent for the length of 16777217, which is 16
  // MiB and one byte. Chunked gets 411, as a body has to come with its length.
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

// --- Expect: 100-continue ------------------------------------------------------

std::string PostHead(const std::string& version, const std::string& expect, std::size_t length) {
  // The head alone, up to and with its blank line. The body is the caller's to send, or not:
  // length is only announced here, so a test can name a size it never sends.
  return "POST " + kTransactPath + " " + version + "\r\nHost: h\r\nExpect: " + expect +
         "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
}

// A sender that asks to be told to go on waits for "100 Continue" before its body: it
// comes once the head is read, and the final answer once the body has come; the
// connection serves the next request. HTTP/1.0's expectation is ignored: its body comes
// unasked.
TEST(SandboxHttp, ASenderThatAsksToBeToldToGoOnGets100ContinueBeforeItsBody) {
  SandboxRunner sandbox;
  // Built anew at each call, for its size in the head and again for sending and comparing, so the
  // same amount must give the same bytes each time, or the length announced would not fit.
  const auto body = [](const char* amount) {
    return PostXmlEnvelope(WireForm::kRaw, SaleDocument("4111111111111111", amount));
  };
  RawConnection connection(sandbox.HttpPort());
  // The expectation is matched without regard to case, so both spellings must work. Both turns use
  // the one connection, which shows that it stays in step after an interim answer.
  for (const auto& [expect, amount] : {std::pair{"100-continue", "5.00"}, std::pair{"100-Continue", "5.01"}}) {
    SCOPED_TRACE(expect);
    connection.Send(PostHead("HTTP/1.1", expect, body(amount).size()));
    // An absent reply compares unequal to the string, so this covers a timeout too. The interim
    // answer is a status line and a blank line; the final answer must not have come with it, as
    // the body is still unsent.
    EXPECT_EQ(connection.ReadReply(5s), "HTTP/1.1 100 Continue\r\n\r\n");
    connection.Send(body(amount));
    const std::optional<std::string> reply = connection.ReadReply(5s);
    ASSERT_TRUE(reply);
    EXPECT_THAT(*reply, StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(*reply, HasSubstr(std::string("<amount>") + amount + "</amount>"));
  }

  RawConnection old(sandbox.HttpPort());
  old.Send(PostHead("HTTP/1.0", "100-continue", body("5.02").size()));
  old.Send(body("5.02"));
  // An answer that starts with 200 also shows that no interim answer went before it. HTTP/1.0
  // without keep-alive ends the connection after one answer, hence the read until it closes.
  const std::string answer = old.ReadUntilClosed(5s);
  EXPECT_THAT(answer, StartsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_TRUE(old.Closed());

  const std::vector<sandbox::ReceivedRequest> received = sandbox.Received();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].body, body("5.00"));
  EXPECT_EQ(received[1].Header("Expect"), "100-Continue");
  EXPECT_EQ(received[2].body, body("5.02"));
  EXPECT_EQ(sandbox.Site(228226448).open_batch.size(), 3u);
}

// A request that its head alone refuses gets its answer in place of "100 Continue", and
// its connection closes, its body never read.
TEST(SandboxHttp, ARequestItsHeadRefusesGetsItsAnswerInsteadOf100Continue) {
  SandboxRunner sandbox;
  // Every head announces a body that never follows. A server that asked for it, or waited for it,
  // would give neither the expected first line nor a close in time.
  const struct {
    const char* name;
    std::string head;
    const char* status_line;
  } cases[] = {
      {"a method the path does not serve",
       "PUT " + kTransactPath + " HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 10\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed\r\n"},
      {"a path that serves nothing", "POST /nowhere HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 10\r\n\r\n",
       "HTTP/1.1 404 Not Found\r\n"},
      {"a body too large", PostHead("HTTP/1.1", "100-continue", 16 * 1024 * 1024 + 1),
       "HTTP/1.1 413 Content Too Large\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection connection(sandbox.HttpPort());
    connection.Send(c.head);
    const std::string answer = connection.ReadUntilClosed(5s);
    EXPECT_THAT(answer, StartsWith(c.status_line));
    EXPECT_THAT(answer, HasSubstr("\r\nConnection: close\r\n"));
    EXPECT_TRUE(connection.Closed());
  }
  // The two the gateway refused, without a body; the third never reached it.
  const std::vector<sandbox::ReceivedRequest> received = sandbox.Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].request_line, "PUT " + kTransactPath + " HTTP/1.1");
  EXPECT_EQ(received[1].request_line, "POST /nowhere HTTP/1.1");
  // Ten bytes were announced and none came, so the record keeps an empty body.
  EXPECT_EQ(received[0].body, "");
}

// libcurl left to its own Expect (it asks to be told to go on before a body over a
// megabyte), waiting for "100 Continue" longer than the whole call may take, over HTTP
// and HTTPS: the body goes out on the interim answer and is served; to a path that serves
// nothing, the final answer comes instead and the body stays unsent.
TEST(SandboxHttp, LibcurlLeftToItsExpectSendsALargeBodyOnTheInterimAnswer) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttpAndHttps);
  // The memo alone is 1,200,000 characters, which puts the body over the size at which libcurl
  // asks on its own; with a short memo it would send no Expect and the test would show nothing.
  const std::string body = PostXmlEnvelope(WireForm::kRaw,
                                           "<request><transtype>Sale</transtype><amount>6.00</amount><cardnumber>"
                                           "4111111111111111</cardnumber><expmonth>12</expmonth><expyear>2099</expyear>"
                                           "<memo>" +
                                               std::string(1'200'000, 'm') + "</memo></request>");
  // uploaded counts the body bytes libcurl sent: all of them where 100 Continue came, none where
  // the 404 came first. status_lines lists the interim answer and the final one in the order they
  // arrive.
  const struct {
    std::string url;
    long status;
    curl_off_t uploaded;
    std::vector<std::string> status_lines;
  } cases[] = {
      {sandbox.HttpTransactUrl(),
       200,
       static_cast<curl_off_t>(body.size()),
       {"HTTP/1.1 100 Continue\r\n", "HTTP/1.1 200 OK\r\n"}},
      {sandbox.HttpsTransactUrl(),
       200,
       static_cast<curl_off_t>(body.size()),
       {"HTTP/1.1 100 Continue\r\n", "HTTP/1.1 200 OK\r\n"}},
      {sandbox.HttpOrigin() + "/nowhere", 404, 0, {"HTTP/1.1 404 Not Found\r\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    std::vector<std::string> status_lines;
    std::string reply;
    // The plus turns the lambda into a plain function pointer; curl_easy_setopt takes variable
    // arguments and would otherwise be handed the closure object. A callback that returns fewer
    // bytes than it was given makes libcurl abort the transfer.
    const auto collect = +[](char* data, std::size_t size, std::size_t count, void* into) {
      static_cast<std::string*>(into)->append(data, size * count);
      return size * count;
    };
    // Called once for each header line, of the interim answer as well as the final one, which is
    // why both status lines are caught. The data has no terminating null, so the length must be
    // given.
    const auto status_line = +[](char* data, std::size_t size, std::size_t count, void* into) {
      const std::string line(data, size * count);
      if (line.starts_with("HTTP/")) static_cast<std::vector<std::string>*>(into)->push_back(line);
      return size * count;
    };
    curl_easy_setopt(curl, CURLOPT_URL, c.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, SandboxRunner::CaFile().c_str());
    // libcurl does not copy the data, so body must stay alive and unchanged until the transfer is
    // over.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // By default libcurl waits a second for the interim answer and then sends the body anyway,
    // which would hide a server that never gives one. With 60 s to wait and 30 s for the whole
    // call, such a server fails the call instead.
    curl_easy_setopt(curl, CURLOPT_EXPECT_100_TIMEOUT_MS, 60'000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 30'000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, status_line);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &status_lines);
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
    long status = 0;
    // Starting from -1, a value that was never filled in cannot pass for the 0 expected with the
    // 404.
    curl_off_t uploaded = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    curl_easy_cleanup(curl);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(uploaded, c.uploaded);
    EXPECT_EQ(status_lines, c.status_lines);
    if (c.status == 200) {
      EXPECT_THAT(reply, HasSubstr("<amount>6.00</amount>"));
    }
  }
  const std::vector<sandbox::ReceivedRequest> received = sandbox.Received();
  ASSERT_EQ(received.size(), 3u);
  for (const sandbox::ReceivedRequest& request : received) EXPECT_EQ(request.Header("Expect"), "100-continue");
  EXPECT_EQ(received[0].body, body);
  EXPECT_EQ(received[1].body, body);
  EXPECT_TRUE(received[1].tls);
}

}  // namespace
}  // namespace kavron::testing
