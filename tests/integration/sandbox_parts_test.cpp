// The sandbox's small rules on their own: amounts, cards, report dates, listen
// addresses, certificates.
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>

#include "platform/error.h"
#include "sandbox/amount.h"
#include "sandbox/card_rules.h"
#include "sandbox/certificate_folder.h"
#include "sandbox/certificates.h"
#include "sandbox/listen_address.h"
#include "sandbox/report_dates.h"
#include "sandbox/sandbox_server.h"
#include "tests/support/network/test_certificates.h"
#include "tests/support/temp_folder.h"

namespace kavron::sandbox {
namespace {

TEST(SandboxAmount, ParsesCentsAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> cents;
  } cases[] = {
      {"12", 1200},
      {"12.3", 1230},
      {"12.34", 1234},
      {"12.", 1200},
      {".5", 50},
      {"  34.95", 3495},
      {"1.00 ", 100},
      {"0", 0},
      {"999999999.99", 99999999999},
      {"", std::nullopt},
      {".", std::nullopt},
      {"1.234", std::nullopt},
      {"-1.00", std::nullopt},
      {"+1", std::nullopt},
      {"1,00", std::nullopt},
      {"1 000", std::nullopt},
      {"1000000000", std::nullopt},
      {"abc", std::nullopt},
      {"1.2.3", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseAmount(c.text), c.cents);
  }
  EXPECT_EQ(FormatAmount(1234), "12.34");
  EXPECT_EQ(FormatAmount(5), "0.05");
  EXPECT_EQ(FormatAmount(-300), "-3.00");
  EXPECT_EQ(FormatAmountFourDecimals(1234), "12.3400");
  EXPECT_EQ(FormatAmountFourDecimals(-300), "-3.0000");
}

TEST(SandboxCards, ChecksNumbersBrandsAndExpiry) {
  for (const char* valid : {"4111111111111111", "4444333322221012", "5555555555554444", "378282246310005",
                            "6011111111111117", "4222222222222"}) {
    SCOPED_TRACE(valid);
    EXPECT_TRUE(IsValidCardNumber(valid));
  }
  for (const char* invalid : {"4111111111111112", "", "41111111111", "41111111111111111111", "4111-1111-1111-1111"}) {
    SCOPED_TRACE(invalid);
    EXPECT_FALSE(IsValidCardNumber(invalid));
  }
  EXPECT_EQ(CardType("4111111111111111"), "VISA");
  EXPECT_EQ(CardType("5555555555554444"), "MC");
  EXPECT_EQ(CardType("2221000000000009"), "MC");
  EXPECT_EQ(CardType("378282246310005"), "AMEX");
  EXPECT_EQ(CardType("6011111111111117"), "DISC");
  EXPECT_EQ(CardType("3530111333300000"), "OTHER");
  EXPECT_EQ(Last4("4111111111111234"), "1234");
  EXPECT_EQ(Last4("123"), "123");

  const std::optional<Expiry> december = ParseExpiry("12", "27");
  ASSERT_TRUE(december);
  EXPECT_EQ(december->year, 2027);
  EXPECT_EQ(december->month, 12);
  EXPECT_EQ(ParseExpiry("01", "2030")->month, 1);
  EXPECT_FALSE(ParseExpiry("0", "2030"));
  EXPECT_FALSE(ParseExpiry("13", "2030"));
  EXPECT_FALSE(ParseExpiry("1", "203"));
  EXPECT_FALSE(ParseExpiry("", "2030"));
  EXPECT_TRUE(IsExpired({2024, 5}, 2024, 6));
  EXPECT_FALSE(IsExpired({2024, 6}, 2024, 6));  // valid to the end of its month
  EXPECT_TRUE(IsExpired({2023, 12}, 2024, 1));
}

TEST(SandboxCards, ReadsBothTracks) {
  const std::optional<TrackCard> track1 = ParseTrackData("%B4111111111111111^DOE/JOHN^2712101000?");
  ASSERT_TRUE(track1);
  EXPECT_EQ(track1->number, "4111111111111111");
  EXPECT_EQ(track1->year, "27");
  EXPECT_EQ(track1->month, "12");
  const std::optional<TrackCard> track2 = ParseTrackData(";5555555555554444=2901101?");
  ASSERT_TRUE(track2);
  EXPECT_EQ(track2->number, "5555555555554444");
  EXPECT_EQ(track2->month, "01");
  EXPECT_TRUE(ParseTrackData("4111111111111111=2901"));
  for (const char* bad : {"", "4111111111111111", "%B4111^NAME", ";4111=29", "%B41x1^N^2901", ";=2901"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseTrackData(bad));
  }
}

TEST(SandboxReportDates, ReadsShortDatesOnly) {
  const std::optional<ReportDay> day = ParseShortDate("2024-02-29");
  ASSERT_TRUE(day);
  EXPECT_EQ(day->day, std::chrono::sys_days(std::chrono::year(2024) / 2 / 29));
  EXPECT_FALSE(day->utc_offset);  // read in the sandbox's local time
  for (const char* bad : {"", "2023-02-29", "2024-13-01", "2024-00-10", "2024-1-05", "24-01-05", "2024/01/05",
                          "05.01.2024", "2024-01-05T00:00:00", " 2024-01-05", "2024-01-0x", "+2024-01-05"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseShortDate(bad));
  }
}

TEST(SandboxReportDates, ReadsXmlSchemaDateTimesAsTheDayTheyName) {
  using std::chrono::minutes;
  struct Case {
    const char* text;
    std::chrono::sys_days day;
    std::optional<minutes> offset;
  } good[] = {
      {"2009-02-28T11:00:27.359+01:00", std::chrono::year(2009) / 2 / 28, minutes(60)},
      {"2009-02-28T11:00:27.359Z", std::chrono::year(2009) / 2 / 28, minutes(0)},
      {"2009-02-28T23:59:59-05:30", std::chrono::year(2009) / 2 / 28, minutes(-330)},
      {"2009-02-28T00:00:00+14:00", std::chrono::year(2009) / 2 / 28, minutes(14 * 60)},
      {"2009-02-28T11:00:27.1234567", std::chrono::year(2009) / 2 / 28, std::nullopt},
      {"2009-02-28T24:00:00Z", std::chrono::year(2009) / 3 / 1, minutes(0)},
      {" 2009-02-28T11:00:27Z\r\n", std::chrono::year(2009) / 2 / 28, minutes(0)},
  };
  for (const Case& c : good) {
    SCOPED_TRACE(c.text);
    const std::optional<ReportDay> day = ParseXmlDateTime(c.text);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->day, c.day);
    EXPECT_EQ(day->utc_offset, c.offset);
  }
  for (const char* bad :
       {"", "2009-02-28", "2009-02-28T11:00", "2009-02-28 11:00:27Z", "2009-02-29T11:00:27Z", "2009-02-28T25:00:00Z",
        "2009-02-28T24:00:01Z", "2009-02-28T11:60:00Z", "2009-02-28T11:00:60Z", "2009-02-28T11:00:27.Z",
        "2009-02-28T11:00:27+1:00", "2009-02-28T11:00:27+15:00", "2009-02-28T11:00:27+01:60", "2009-02-28T11:00:27z",
        "2009-02-28T11:00:27+0100", "2009-02-28T11:00:27Z junk"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseXmlDateTime(bad));
  }
}

TEST(SandboxReportDates, ReadsATimeAsADayInTheBoundsOffset) {
  using namespace std::chrono;
  const system_clock::time_point late = sys_days(year(2024) / 5 / 1) + hours(23) + minutes(30);
  EXPECT_EQ(DayOf(late, minutes(0)), sys_days(year(2024) / 5 / 1));
  EXPECT_EQ(DayOf(late, minutes(60)), sys_days(year(2024) / 5 / 2));
  EXPECT_EQ(DayOf(late, minutes(-12 * 60)), sys_days(year(2024) / 5 / 1));
  const ReportDay first_of_may{sys_days(year(2024) / 5 / 1), minutes(0)};
  const ReportDay second_of_may_plus_one{sys_days(year(2024) / 5 / 2), minutes(60)};
  EXPECT_TRUE(WithinDays(late, first_of_may, first_of_may));
  EXPECT_TRUE(WithinDays(late, second_of_may_plus_one, second_of_may_plus_one));
  const ReportDay second_of_may{sys_days(year(2024) / 5 / 2), minutes(0)};
  EXPECT_FALSE(WithinDays(late, second_of_may, second_of_may));
  EXPECT_FALSE(WithinDays(late, second_of_may_plus_one, ReportDay{sys_days(year(2024) / 5 / 1), minutes(60)}));
}

// The reports' time stamps: local time with milliseconds and the offset, read back as
// the same local day.
TEST(SandboxReportDates, WritesTimesAsXmlSchemaDateTimes) {
  const auto now = std::chrono::system_clock::now();
  const std::string written = FormatXmlDateTime(now);
  EXPECT_TRUE(std::regex_match(written, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d))")))
      << written;
  const std::optional<ReportDay> read = ParseXmlDateTime(written);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->day, DayOf(now, std::nullopt));
  EXPECT_EQ(DayOf(now, read->utc_offset), read->day);
}

TEST(SandboxListenAddress, TakesLoopbackHostsOnly) {
  struct Case {
    const char* text;
    const char* host;
    int port;
  } good[] = {{"127.0.0.1:0", "127.0.0.1", 0},
              {"localhost:18080", "localhost", 18080},
              {"[::1]:443", "::1", 443},
              {"127.1.2.3:65535", "127.1.2.3", 65535}};
  for (const Case& c : good) {
    SCOPED_TRACE(c.text);
    const ListenAddress address = ParseListenAddress(c.text);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
  }
  for (const char* bad : {"0.0.0.0:80", "[::]:80", "example.com:80", "10.0.0.1:80", "127.0.0.1:", "127.0.0.1:-1",
                          "127.0.0.1:65536", "127.0.0.1:8o", ":80", "127.0.0.1"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseListenAddress(bad), Error);
  }
  EXPECT_EQ(BindAddress("localhost"), "127.0.0.1");
  EXPECT_EQ(BindAddress("::1"), "::1");
  EXPECT_EQ(Origin("https", "::1", 8443), "https://[::1]:8443");
  EXPECT_EQ(Origin("http", "localhost", 18080), "http://localhost:18080");
}

// The server itself refuses what the command line would, whoever asks it. (Addresses
// of no interface here, so that even a server without the check binds nothing.)
TEST(SandboxListenAddress, TheServerBindsLoopbackHostsOnly) {
  const std::string loopback_only = "the sandbox listens on loopback hosts only (127.0.0.0/8, ::1, localhost)";
  struct Case {
    ListenAddress address;
    bool https;
    std::string message;
  } cases[] = {
      {{"192.0.2.1", 0}, false, "Invalid listen host '192.0.2.1': " + loopback_only},
      {{"2001:db8::1", 0}, true, "Invalid listen host '2001:db8::1': " + loopback_only},
      {{"127.0.0.1", 70000}, false, "Invalid listen port 70000: the port must be a number from 0 to 65535"},
  };
  SandboxServer server;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      if (c.https) {
        server.ListenHttps(c.address, testing::SharedTestCertificates().Server());
      } else {
        server.ListenHttp(c.address);
      }
      ADD_FAILURE() << "bound";
    } catch (const Error& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
  EXPECT_TRUE(server.Listeners().empty());
}

template <auto Free>
struct Deleter {
  template <typename T>
  void operator()(T* p) const {
    Free(p);
  }
};

std::unique_ptr<X509, Deleter<X509_free>> ReadCertificate(const std::string& pem) {
  std::unique_ptr<BIO, Deleter<BIO_free>> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  return std::unique_ptr<X509, Deleter<X509_free>>(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

// X509_V_OK when leaf verifies against ca for host, else the OpenSSL error code.
int Verify(const std::string& ca_pem, const std::string& leaf_pem, const char* host) {
  const auto ca = ReadCertificate(ca_pem);
  const auto leaf = ReadCertificate(leaf_pem);
  std::unique_ptr<X509_STORE, Deleter<X509_STORE_free>> store(X509_STORE_new());
  X509_STORE_add_cert(store.get(), ca.get());
  X509_VERIFY_PARAM_set1_host(X509_STORE_get0_param(store.get()), host, 0);
  std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX_free>> context(X509_STORE_CTX_new());
  X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), nullptr);
  X509_verify_cert(context.get());
  return X509_STORE_CTX_get_error(context.get());
}

TEST(SandboxCertificates, AServerCertificateVerifiesAgainstItsCaForItsNamesOnly) {
  const PemCertificate ca = MakeCertificateAuthority("Test CA");
  const PemCertificate server = MakeServerCertificate(ca, {"localhost", "127.0.0.1"});
  EXPECT_TRUE(server.private_key.starts_with("-----BEGIN PRIVATE KEY-----"));
  EXPECT_EQ(Verify(ca.certificate, server.certificate, "localhost"), X509_V_OK);
  EXPECT_EQ(Verify(ca.certificate, server.certificate, "example.com"), X509_V_ERR_HOSTNAME_MISMATCH);
  EXPECT_EQ(Verify(MakeCertificateAuthority("Other CA").certificate, server.certificate, "localhost"),
            X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY);
  EXPECT_THROW(MakeServerCertificate(ca, {}), Error);
  EXPECT_THROW(MakeServerCertificate({"not pem", "not pem"}, {"localhost"}), Error);
}

TEST(SandboxCertificateFolder, GeneratesOnceAndKeepsWhatIsThere) {
  testing::TempFolder home;
  const std::filesystem::path folder = home / "a" / "b";
  const CertificateFiles made = PrepareCertificateFolder(folder);
  EXPECT_TRUE(made.generated);
  EXPECT_EQ(made.certificate, folder / "server.pem");
  EXPECT_EQ(made.private_key, folder / "server.key");
  EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
  EXPECT_EQ(Verify(testing::ReadFileBytes(folder / "ca.pem"), testing::ReadFileBytes(made.certificate), "localhost"),
            X509_V_OK);

  const std::string certificate = testing::ReadFileBytes(made.certificate);
  const CertificateFiles kept = PrepareCertificateFolder(folder);
  EXPECT_FALSE(kept.generated);
  EXPECT_EQ(testing::ReadFileBytes(kept.certificate), certificate);
}

TEST(SandboxCertificateFolder, DefaultsToTheUsersDataHome) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string restore = saved != nullptr ? saved : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(DefaultCertificateFolder(), "/data/home/kavron/sandbox");
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(DefaultCertificateFolder(), std::filesystem::path(std::getenv("HOME")) / ".local/share/kavron/sandbox");
  if (saved != nullptr) {
    setenv("XDG_DATA_HOME", restore.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace kavron::sandbox
