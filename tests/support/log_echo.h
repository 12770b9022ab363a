#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// What the log must show of a call, written out by the tests' own hand so that it can
// be checked against the log: the echo of a request, masked with literal asterisks, and
// the reply cut into pieces.
namespace kavron::testing {

using LineMatcher = ::testing::Matcher<const std::string&>;

// text with every ">secret<" (an element's whole text) written ">********<", as the
// log's masking must show the password and key a test put into a request.
std::string WithSecretsMasked(std::string text, std::initializer_list<std::string_view> secrets);

// The lines a raw path's call appends before it posts: an empty line; with "Show
// Request XML" "Start REQUEST XML", the masked envelope, "End   REQUEST XML" and an
// empty line; with "Log Result XML" "Start: " and the operation's action.
std::vector<LineMatcher> RawRequestEcho(bool show_request_xml, bool log_result_xml, LineMatcher masked_envelope,
                                        std::string_view action);

// The lines the typed path's hook appends with "Show Request XML": the masked text
// as serialised and as sent (after the rewrite), each with the operation's name
// between its "Start" and "End" lines and an empty line.
std::vector<LineMatcher> TypedRequestEcho(std::string_view operation, LineMatcher masked_serialised,
                                          LineMatcher masked_sent);

// The typed path's request as serialised (before its rewrite hook) as the log shows it:
// a SOAP-ENV envelope around the NS1-prefixed operation element, none of secrets in it.
LineMatcher SerialisedAsLogged(std::string_view operation, std::initializer_list<std::string_view> secrets);

// Whether lines are what a call with "Log Result XML" leaves in the log: the lines of
// echo first, then the reply parser's pieces, which joined make up the reply up to the
// ">" of its last "><" (the text after it is never logged), then the whole reply.
::testing::AssertionResult EchoThenReply(const std::vector<std::string>& lines, const std::vector<LineMatcher>& echo);

// first, then second.
std::vector<LineMatcher> Then(std::vector<LineMatcher> first, const std::vector<LineMatcher>& second);

}  // namespace kavron::testing
