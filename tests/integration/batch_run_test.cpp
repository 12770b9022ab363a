// Batch runs through the gateway object against the sandbox, without a window: what each
// record sends, the three ends of a run, the cancel and the rewrite of the file, a failed
// submission, the refusal of markup, and the records flagged for their charge type.
#include "batch/batch_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "batch/batch_file.h"
#include "batch/batch_line.h"
#include "batch/batch_messages.h"
#include "batch/test_data.h"
#include "build_constants.h"
#include "core/gateway_client.h"
#include "platform/error.h"
#include "sandbox/soap_request.h"
#include "sandbox/transaction_request.h"
#include "tests/support/child_process.h"
#include "tests/support/headless_batch.h"
#include "tests/support/headless_host.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/temp_folder.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Record p of a test data file: a sale of 34.95 on p's test card, expiry p's month of 2099.
std::string Record(std::int32_t p, const LineFormat& format = {}) {
  return WriteRecordLine(TestDataValues(p, "123", "2099"), format);
}

std::vector<std::string> Records(std::int32_t count) {
  std::vector<std::string> lines;
  for (std::int32_t p = 1; p <= count; ++p) lines.push_back(Record(p));
  return lines;
}

// The file's content with these lines, each followed by CR LF.
std::string FileOf(const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  return content;
}

class BatchRun : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.window.settings = TestConnectionSettings();
    session_.window.settings.trans_url = sandbox_.HttpTransactUrl();
    session_.reports_url = sandbox_.HttpReportsUrl();
    session_.journals = {folder_ / "journals", folder_ / "keys"};
  }

  // Writes the batch file (each line followed by CR LF) and imports it.
  void Import(const std::vector<std::string>& lines) { ImportContent(JoinBatchLines(lines)); }
  void ImportContent(const std::string& content) {
    WriteFileBytes(file_, content);
    import_.Import(file_.string(), session_.journals);
  }
  std::string FileContent() const { return ReadFileBytes(file_); }

  BatchRunEnd Run(const BatchRunOptions& options = {}) { return import_.Run(session_, host_, options); }

  // The request documents the sandbox received, in order.
  std::vector<sandbox::TransactionRequest> Sent() const {
    std::vector<sandbox::TransactionRequest> sent;
    for (const sandbox::ReceivedRequest& request : sandbox_.Received()) {
      sent.push_back(sandbox::ReadTransactionRequest(*sandbox::ReadSoapRequest(request.body).Field("XMLData")));
    }
    return sent;
  }
  std::vector<std::string> SentCards() const {
    std::vector<std::string> cards;
    for (const sandbox::TransactionRequest& request : Sent()) cards.push_back(request.Get("cardnumber"));
    return cards;
  }

  // Confirms (or declines) a cancel while the reply to request number `received` is parsed.
  void CancelDuringRecord(std::size_t received, bool yes) {
    host_.answers.push_back(yes);
    session_.window.on_process_events = [this, received] {
      if (sandbox_.Received().size() == received && host_.questions.empty()) import_.RequestCancel(host_);
    };
  }

  SandboxRunner sandbox_{SandboxRunner::Serve::kHttpAndHttps};
  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "batch.ccdata";
  HeadlessBatchSession session_;
  RecordingRunHost host_;
  BatchImport import_;
};

// --- What each record sends ---------------------------------------------------

TEST_F(BatchRun, EachRecordIsSentAsACreditCardTransactionOfItsFields) {
  const struct {
    const char* line;
    bool allow_duplicates;
    const char* document;
  } cases[] = {
      // The invoice number and the CVV data are not sent; the expiry month as written.
      {"Sale,,4444333322221012,123,1,2099,34.95,1001", false,
       "<request><transtype>Sale</transtype><amount>34.95</amount><cardnumber>4444333322221012</cardnumber>"
       "<expmonth>1</expmonth><expyear>2099</expyear><cardpresent>no</cardpresent><corporatecard>no</corporatecard>"
       "<allow_duplicates>no</allow_duplicates></request>"},
      {"Auth,,4111111111111111,,07,2099,10.00,1", true,
       "<request><transtype>Auth</transtype><amount>10.00</amount><cardnumber>4111111111111111</cardnumber>"
       "<expmonth>07</expmonth><expyear>2099</expyear><cardpresent>no</cardpresent><corporatecard>no</corporatecard>"
       "<allow_duplicates>yes</allow_duplicates></request>"},
      // A type that refers to an earlier transaction carries its gate id.
      {"Void,100001,4111111111111111,,12,2099,,2", false,
       "<request><transtype>Void</transtype><amount></amount><cardnumber>4111111111111111</cardnumber>"
       "<expmonth>12</expmonth><expyear>2099</expyear><cardpresent>no</cardpresent><corporatecard>no</corporatecard>"
       "<gateid>100001</gateid><allow_duplicates>no</allow_duplicates></request>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    sandbox_.ClearReceived();
    Import({c.line});
    EXPECT_EQ(Run({.format = {}, .allow_duplicates = c.allow_duplicates}), BatchRunEnd::kAllSent);
    ASSERT_EQ(sandbox_.Received().size(), 1u);
    EXPECT_EQ(*sandbox::ReadSoapRequest(sandbox_.LastReceived().body).Field("XMLData"), c.document);
  }
}

// --- The three ends of a run --------------------------------------------------

TEST_F(BatchRun, AllLinesSentInOrderEmptyTheLinesAndLeaveTheFile) {
  Import(Records(3));
  const std::string before = FileContent();

  EXPECT_EQ(Run(), BatchRunEnd::kAllSent);

  EXPECT_THAT(SentCards(), ElementsAre("4444333322221012", "4444333322221020", "4444333322221038"));
  EXPECT_THAT(host_.record_numbers, ElementsAre(0, 1, 2, 3));
  EXPECT_EQ(host_.progress.back(), (BatchCounts{.accepted = 3, .declined = 0, .invalid_charge_types = 0}));
  EXPECT_EQ(host_.running_shown, 1);
  EXPECT_THAT(host_.errors, IsEmpty());
  EXPECT_THAT(import_.Lines(), IsEmpty());
  EXPECT_EQ(FileContent(), before);
  EXPECT_FALSE(import_.Processing());
  EXPECT_EQ(import_.ProcessedCount(), 3);
  EXPECT_EQ(import_.FieldCount(), 8u);
  // The first reply started the response grid afresh: a header row and three rows.
  EXPECT_EQ(session_.window.grid.Cell(0, 0), "result");
  EXPECT_EQ(session_.window.grid.Cell(0, 3), "Approved");
}

TEST_F(BatchRun, ARunStartsItsCountsAndTheResponseGridAfresh) {
  session_.window.reply_count = 7;
  session_.window.accepted = 5;
  session_.window.declined = 4;
  session_.invalid_charge_types = 3;
  Import({Record(1), "Sale,,4444333322221020,123,2,2099,10.05,1002"});  // cents 05: declined

  Run();

  EXPECT_EQ(host_.progress.back(), (BatchCounts{.accepted = 1, .declined = 1, .invalid_charge_types = 0}));
  EXPECT_EQ(session_.window.grid.Cell(0, 0), "result");
}

// The box's text as the window has always shown it, and the line it is about below it.
std::string Mismatch(const char* line) {
  return "Imported Data does not match Import Data Definition\r\nData can not be processed...\r\n\r\n"
         "Select or Create a definition that matches the import file.\r\n\r\n" +
         std::string(line);
}

// A line whose count of fields is not the definition's stops the run before it, every
// line kept in the list and in the file; at the first line nothing is sent at all.
struct FieldCountCase {
  const char* name;
  std::vector<std::string> lines;  // of the file, each followed by CR LF
  BatchRunEnd end;
  std::size_t sent;
  int running_shown;
  const char* mismatch;  // the box's last line
};

class BatchRunFieldCount : public BatchRun, public ::testing::WithParamInterface<FieldCountCase> {};

TEST_P(BatchRunFieldCount, StopsTheRunBeforeTheLineAndKeepsEveryLine) {
  const FieldCountCase& c = GetParam();
  Import(c.lines);
  const std::string before = FileContent();

  EXPECT_EQ(Run(), c.end);

  EXPECT_EQ(SentCards().size(), c.sent);
  EXPECT_THAT(host_.errors, ElementsAre(Mismatch(c.mismatch)));
  EXPECT_EQ(host_.running_shown, c.running_shown);
  EXPECT_THAT(import_.Lines(), ElementsAreArray(c.lines));
  EXPECT_EQ(FileContent(), before);
  EXPECT_FALSE(import_.Processing());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BatchRunFieldCount,
    ::testing::Values(
        // Two trailing delimiters: nine fields.
        FieldCountCase{"AFirstLineOfNineFieldsSendsNothing",
                       {Record(1) + ",,", Record(2)},
                       BatchRunEnd::kNotStarted,
                       0,
                       0,
                       "Line 1 has 9 fields; the definition has 8."},
        FieldCountCase{"AThirdLineOfSevenFieldsStopsTheRunAfterTwo",
                       {Record(1), Record(2), "Sale,,4444333322221038,123,3,2099,34.95", Record(4)},
                       BatchRunEnd::kStopped,
                       2,
                       1,
                       "Line 3 has 7 fields; the definition has 8."},
        FieldCountCase{
            "AFirstLineWithAFieldMoreSendsNothing",
            {"Sale,,4111111111111111,123,12,2099,10.00,1001,extra", "Sale,,378282246310005,,12,2099,7.25,1002"},
            BatchRunEnd::kNotStarted,
            0,
            0,
            "Line 1 has 9 fields; the definition has 8."},
        FieldCountCase{"AThirdLineWithAFieldLessStopsTheRunAfterTwo",
                       {"Sale,,4111111111111111,123,12,2099,10.00,1001", "Sale,,378282246310005,,12,2099,7.25,1002",
                        "Sale,,4111111111111111,,12,2099,1.00", "Sale,,5555555555554444,,12,2099,10.05,1003"},
                       BatchRunEnd::kStopped,
                       2,
                       1,
                       "Line 3 has 7 fields; the definition has 8."},
        // The file ends in two line ends: its last line is empty, one empty field.
        FieldCountCase{"ALastEmptyLineIsSentNothing",
                       {Record(1), Record(2), ""},
                       BatchRunEnd::kStopped,
                       2,
                       1,
                       "Line 3 has 1 field; the definition has 8."}),
    [](const ::testing::TestParamInfo<FieldCountCase>& info) { return std::string(info.param.name); });

TEST_F(BatchRun, AFileWithoutLinesIsNothingToProcess) {
  ImportContent("");
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "The imported file holds no lines: there is nothing to process.");
  }
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
}

// --- Cancelling ---------------------------------------------------------------

// A cancel asked while a record's reply is parsed (or before the first record), answered
// Yes or No. Confirmed, the record under way is finished and the records sent leave the
// list and the file: the cancel question promises that, also when the record under way
// was the last one.
struct CancelCase {
  const char* name;
  std::int32_t records;
  std::size_t during_reply;  // 0: before the first record
  bool yes;
  BatchRunEnd end;
  std::size_t sent;
  std::vector<std::string> left;  // in the list, and the file's lines
};

class BatchRunCancel : public BatchRun, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(BatchRunCancel, LeavesTheRecordsNotSentInTheListAndTheFile) {
  const CancelCase& c = GetParam();
  Import(Records(c.records));
  if (c.during_reply > 0) {
    CancelDuringRecord(c.during_reply, c.yes);
  } else {
    host_.answers.push_back(c.yes);
    host_.on_process_events = [this] {
      if (host_.questions.empty()) import_.RequestCancel(host_);
    };
  }

  EXPECT_EQ(Run(), c.end);

  EXPECT_THAT(host_.questions, ElementsAre(std::string(kCancelQuestion)));
  EXPECT_EQ(SentCards().size(), c.sent);
  EXPECT_THAT(import_.Lines(), ElementsAreArray(c.left));
  EXPECT_EQ(FileContent(), FileOf(c.yes ? c.left : Records(c.records)));
  EXPECT_FALSE(import_.CancelRequested());
  EXPECT_FALSE(import_.Processing());
  EXPECT_THAT(host_.errors, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BatchRunCancel,
    ::testing::Values(
        CancelCase{"ConfirmedDuringTheSecondOfFiveLeavesTheLastThree",
                   5,
                   2,
                   true,
                   BatchRunEnd::kCancelled,
                   2,
                   {Record(3), Record(4), Record(5)}},
        CancelCase{"AnsweredNoLeavesTheRunGoing", 5, 2, false, BatchRunEnd::kAllSent, 5, {}},
        CancelCase{"ConfirmedBeforeTheFirstRecordKeepsEveryLine", 3, 0, true, BatchRunEnd::kCancelled, 0, Records(3)},
        CancelCase{"ConfirmedDuringTheLastRecordEmptiesTheFile", 2, 2, true, BatchRunEnd::kCancelled, 2, {}}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST_F(BatchRun, NoCancelIsAskedOutsideARun) {
  Import(Records(1));
  EXPECT_FALSE(import_.RequestCancel(host_));
  EXPECT_THAT(host_.questions, IsEmpty());
}

// --- A failed submission ------------------------------------------------------

TEST_F(BatchRun, ATransportFailureEndsTheRunThereAndTakesTheRecordsSentOutOfTheFile) {
  Import(Records(5));
  session_.window.on_process_events = [this] {
    if (sandbox_.Received().size() == 2 && host_.errors.empty() && sandbox_.Server().Faults().Size() == 0) {
      sandbox_.InjectFault({.drop_connection = true});  // the third reply
    }
  };

  EXPECT_EQ(Run(), BatchRunEnd::kCancelled);

  EXPECT_EQ(sandbox_.Received().size(), 3u);
  EXPECT_THAT(import_.Lines(), ElementsAre(Record(3), Record(4), Record(5)));
  EXPECT_EQ(FileContent(), Record(3) + "\r\n" + Record(4) + "\r\n" + Record(5) + "\r\n");
  ASSERT_EQ(host_.errors.size(), 1u);
  EXPECT_EQ(host_.errors[0],
            "Empty reply from server\r\n\r\nThe request had gone out when the connection failed: the gateway may "
            "have received it. Look for it in Open Batch before you send it again.\r\n\r\nThe run stopped at line 3, "
            "which stays in the list and in the imported file.\r\nThe 2 records handled before it were taken out of "
            "both, so that a re-import does not send them again.");
  // Behind Show Details: where the failed call went.
  EXPECT_EQ(host_.details[0], "URL: " + sandbox_.HttpTransactUrl() +
                                  "\nPath: raw (\"Use HTTPRIO\" clear), the SOAP envelope posted as text\n"
                                  "Operation: PostXML");
  EXPECT_FALSE(import_.Processing());
}

TEST_F(BatchRun, AFailureAtTheFirstRecordLeavesTheFileAlone) {
  session_.window.settings.trans_url = "http://127.0.0.1:1/wswebservices/transact.asmx";
  Import(Records(2));
  const std::string before = FileContent();

  EXPECT_EQ(Run(), BatchRunEnd::kCancelled);

  ASSERT_EQ(host_.errors.size(), 1u);
  EXPECT_THAT(host_.errors[0], HasSubstr("\r\n\r\nThe run stopped at line 1, which stays in the list and in the "
                                         "imported file."));
  EXPECT_THAT(host_.errors[0], Not(HasSubstr("taken out")));
  // Refused: the record was not sent, and the message does not say it may have been.
  EXPECT_THAT(host_.errors[0], HasSubstr("\r\n\r\nThe connection failed before the request went out: nothing was "
                                         "sent to the gateway.\r\n\r\nThe run stopped"));
  EXPECT_THAT(host_.errors[0], Not(HasSubstr("may have received")));
  EXPECT_EQ(import_.Lines().size(), 2u);
  EXPECT_EQ(FileContent(), before);
}

// A SOAP fault is a failed submission on either path: the run stops at the faulted
// record, which stays in the list and the file with those after it; the records handled
// before it leave both, and the counts are those of the replies before it.
class BatchRunSoapFault : public BatchRun, public ::testing::WithParamInterface<bool> {};

TEST_P(BatchRunSoapFault, StopsTheRunAtItsRecord) {
  if (GetParam()) {  // the typed path, to the built-in address
    session_.window.settings.use_httprio = true;
    session_.gateway.ApplyTransport({.ca_bundle = SandboxRunner::CaFile().string()});
    session_.gateway.RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                                         "127.0.0.1:" + std::to_string(sandbox_.HttpsPort()));
  }
  Import(Records(5));
  sandbox_.InjectFault({});
  sandbox_.InjectFault({});
  sandbox_.InjectFault({.soap_fault = "Gateway busy, try later"});

  EXPECT_EQ(Run(), BatchRunEnd::kCancelled);

  ASSERT_EQ(sandbox_.Received().size(), 3u);
  EXPECT_EQ(sandbox_.LastReceived().tls, GetParam()) << "the typed path's built-in address is HTTPS";
  EXPECT_THAT(host_.errors,
              ElementsAre("Gateway busy, try later\r\n\r\nThe run stopped at line 3, which stays in the list and in "
                          "the imported file.\r\nThe gateway may have received it all the same: look for it in the "
                          "open batch before the file is run again.\r\nThe 2 records handled before it were taken out "
                          "of both, so that a re-import does not send them again."));
  EXPECT_THAT(import_.Lines(), ElementsAre(Record(3), Record(4), Record(5)));
  EXPECT_EQ(FileContent(), FileOf({Record(3), Record(4), Record(5)}));
  EXPECT_EQ(host_.progress.back(), (BatchCounts{.accepted = 2, .declined = 0, .invalid_charge_types = 0}));
  EXPECT_FALSE(import_.Processing());
}

INSTANTIATE_TEST_SUITE_P(Paths, BatchRunSoapFault, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Typed" : "Raw"; });

TEST_F(BatchRun, AFileThatCannotBeRewrittenIsSaidSoAndTheLinesSentLeaveTheList) {
  Import(Records(3));
  CancelDuringRecord(1, true);
  host_.on_process_events = [this] {
    // A folder where the file was, once the cancel is confirmed: the rewrite must fail.
    if (import_.CancelRequested() && !std::filesystem::is_directory(file_)) {
      std::filesystem::remove(file_);
      std::filesystem::create_directory(file_);
    }
  };

  EXPECT_EQ(Run(), BatchRunEnd::kCancelled);

  EXPECT_THAT(host_.errors, ElementsAre("Cannot write file \"" + file_.string() + "\". It is not a regular file"));
  EXPECT_EQ(import_.Lines().size(), 2u);
}

// A rewrite killed halfway leaves its temporary file beside the batch file, with lines of
// it; importing the file again removes it.
TEST_F(BatchRun, ATemporaryFileOfTheFileLeftByAWriterGoneGoesAtTheNextImport) {
  const std::filesystem::path left = folder_ / (".batch.ccdata.tmp" + std::to_string(GonePid()) + "-0");
  WriteFileBytes(left, Record(2) + "\r\n");
  Import(Records(2));
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_THAT(import_.Lines(), ElementsAre(Record(1), Record(2)));
}

// --- Markup -------------------------------------------------------------------

// Only what reaches the request can change it: markup in a field that is not sent (the
// invoice number, the CVV data, the gate id of a sale, a line not sent for its type)
// goes through as it stands.
TEST_F(BatchRun, MarkupInAFieldTheRequestCarriesStopsTheRunBeforeItsLine) {
  const struct {
    const char* line;
    bool stops;
  } cases[] = {
      {"Sale,,4444333322221020,123,2,2099,34<95,1002", true},
      {"Sale,,4444333322221020,123,2&,2099,34.95,1002", true},
      {"Sale,,4444333322221020,123,2,20>99,34.95,1002", true},
      {"Void,1<2,4444333322221020,123,2,2099,,1002", true},  // a void sends its gate id
      {"Sale,,4444333322221020,123,2,2099,34.95<b>,1002", true},
      {"Sale,,4111111111111111,,12,2099,1.00<x>,9", true},
      {"Sale,,4444333322221020,123,2,2099,34.95,A&B", false},
      {"Sale,,4444333322221020,1>2,2,2099,34.95,1002", false},
      {"Sale,<x,4444333322221020,123,2,2099,34.95,1002", false},
      {"Refund,,4444333322221020,<,2,2099,<,1002", false},  // flagged, not sent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    sandbox_.ClearReceived();
    host_.errors.clear();
    Import({Record(1), c.line, Record(3)});
    import_.ChooseResume(ResumeChoice::kSendAll);  // the file was run by the case before

    EXPECT_EQ(Run({.format = {}, .allow_duplicates = true}), c.stops ? BatchRunEnd::kStopped : BatchRunEnd::kAllSent);

    if (c.stops) {
      EXPECT_EQ(SentCards(), std::vector<std::string>{"4444333322221012"});
      EXPECT_THAT(host_.errors, ElementsAre("Line 2 holds \"<\", \">\" or \"&\", which a transaction request cannot "
                                            "carry as they stand.\r\nThe run stops before this line.\r\n\r\nTake "
                                            "these characters out of the file and import it again."));
      EXPECT_EQ(import_.Lines().size(), 3u);
    } else {
      EXPECT_THAT(host_.errors, IsEmpty());
      for (const sandbox::ReceivedRequest& request : sandbox_.Received()) {
        EXPECT_THAT(request.body, Not(HasSubstr("A&B")));
        EXPECT_THAT(request.body, Not(HasSubstr("1>2")));
      }
    }
  }
}

// --- Invalid charge types -----------------------------------------------------

TEST_F(BatchRun, RecordsOfAnotherChargeTypeAreFlaggedNotSentAndSavedAsRead) {
  const LineFormat quoted = {.delimiter = ',', .quoted = true};
  const std::vector<std::string> lines = {
      Record(1, quoted),
      "\"Refund\",\"\",\"4444333322221020\",\"123\",\"2\",\"2099\",\"34.95\",\"1002\",",  // a trailing delimiter
      "\"sale\",\"\",\"4444333322221038\",\"123\",\"3\",\"2099\",\"34.95\",\"1003\"",     // types are exact
      Record(4, quoted),
  };
  Import(lines);

  EXPECT_EQ(Run({.format = quoted, .allow_duplicates = false}), BatchRunEnd::kAllSent);

  EXPECT_THAT(SentCards(), ElementsAre("4444333322221012", "4444333322221046"));
  EXPECT_THAT(host_.record_numbers, ElementsAre(0, 1, 2, 3, 4));
  EXPECT_EQ(host_.progress.back(), (BatchCounts{.accepted = 2, .declined = 0, .invalid_charge_types = 2}));
  EXPECT_THAT(import_.InvalidChargeTypeLines(), ElementsAre(lines[1], lines[2]));
  // Saved when the run ended, one line each.
  EXPECT_EQ(ReadFileBytes(file_.string() + ".Errors"), lines[1] + "\r\n" + lines[2] + "\r\n");
}

TEST_F(BatchRun, FlaggedLinesAreAddedToTheErrorsFileOnce) {
  const std::string errors_file = file_.string() + ".Errors";
  WriteFileBytes(errors_file, "Refund,,1,,1,2099,1,1\r\n");
  Import({Record(1), "Tipedit,,4444333322221020,,2,2099,1,2", "Balance,,4444333322221038,,3,2099,1,3"});

  Run();

  EXPECT_EQ(import_.SaveInvalidChargeTypeLines(), errors_file);
  EXPECT_EQ(ReadFileBytes(errors_file), "Refund,,1,,1,2099,1,1\r\nBalance,,4444333322221038,,3,2099,1,3\r\n");
  // Tipedit is a credit card type (of restaurants): sent.
  EXPECT_EQ(SentCards().size(), 2u);
}

TEST_F(BatchRun, FlaggedLinesLeaveTheFileAfterACancelOnlyOnceTheyAreSaved) {
  Import({"Refund,,4444333322221012,,1,2099,1,1", Record(2), Record(3)});
  CancelDuringRecord(1, true);

  EXPECT_EQ(Run(), BatchRunEnd::kCancelled);

  EXPECT_EQ(FileContent(), Record(3) + "\r\n");
  EXPECT_EQ(ReadFileBytes(file_.string() + ".Errors"), "Refund,,4444333322221012,,1,2099,1,1\r\n");
}

TEST_F(BatchRun, NoErrorsFileWithoutFlaggedLines) {
  Import(Records(1));
  Run();
  EXPECT_EQ(import_.SaveInvalidChargeTypeLines(), "");
  EXPECT_FALSE(std::filesystem::exists(file_.string() + ".Errors"));
}

// --- Importing ----------------------------------------------------------------

TEST_F(BatchRun, AFileThatCannotBeReadKeepsWhatWasImported) {
  Import(Records(2));
  EXPECT_THROW(import_.Import((folder_ / "missing.ccdata").string(), session_.journals), Error);
  EXPECT_EQ(import_.ImportFileName(), file_.string());
  EXPECT_EQ(import_.Lines().size(), 2u);
}

}  // namespace
}  // namespace kavron::testing
