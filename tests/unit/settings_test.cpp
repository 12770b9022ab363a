/*
 * Checks how settings travel from an INI file into a Settings value and back. LoadSettings fills
 * what the file lacks with defaults and unprotects the two secrets of each profile; SaveSettings
 * writes the values into the content the file has at that moment and protects the secrets again.
 * The fixture gives each test its own file and key folder, and its Stored reads the raw file past
 * LoadSettings, so a test can tell what was written from what it is read as.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "build_constants.h"
#include "platform/error.h"
#include "platform/ini_file.h"
#include "tests/support/temp_folder.h"

namespace kavron {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// The expected defaults come from the build constants, so they follow a build with other hosts.
// kMainHttps must stand before the strings made from it, since namespace-scope strings in one file
// are built in the order they are written.
const std::string kMainHttps = build::kMainHttpsOrigin;
const std::string kReportsSsl = kMainHttps + "/wswebservices/reports.asmx";
const std::string kReportsPlain = std::string(build::kSecondHttpOrigin) + "/wswebservices/reports.asmx";
const std::string kTransSsl = kMainHttps + "/wswebservices/transact.asmx";

// A settings file and the key folder of "this user" in a temporary folder.
struct SettingsFile : ::testing::Test {
  // Must stay the first member: the paths of the settings file and of the key folder are both made
  // from it.
  TempFolder folder;
  std::filesystem::path file = folder / "kavron_client.INI";
  DataProtection protection{folder / "keys"};

  Settings Load() { return LoadSettings(file, protection); }
  void Save(const Settings& settings) { SaveSettings(file, settings, protection); }
  // Gives the text as it stands in the file, a secret still in its protected form. The fallback
  // "<absent>" keeps a missing key apart from one that is present with an empty value.
  std::string Stored(std::string_view section, std::string_view key) {
    return IniFile::Load(file).ReadString(section, key, "<absent>");
  }
};

// A program name without an extension gets one added, so both names lead to the same file.
TEST(SettingsFilePath, ExtensionReplacedByIni) {
  EXPECT_EQ(SettingsFilePath("/opt/kavron/kavron_client"), "/opt/kavron/kavron_client.INI");
  EXPECT_EQ(SettingsFilePath("/opt/kavron/kavron_client.exe"), "/opt/kavron/kavron_client.INI");
}

// The three texts of a SecretText are the readable value, the stored form that could not be read,
// and the reason. Storing an empty edit therefore has two meanings: it empties a readable value,
// but leaves an unreadable one with its stored form and reason.
TEST(SecretText, StoreFromTheEdit) {
  struct Case {
    const char* what;
    SecretText before;
    const char* edit;
    SecretText after;
  } cases[] = {
      {"new value", {"old", "", ""}, "new", {"new", "", ""}},
      {"emptied", {"old", "", ""}, "", {"", "", ""}},
      {"unreadable replaced", {"", "kvp1:stored", "cannot be unprotected"}, "new", {"new", "", ""}},
      // The edit of an unreadable value shows empty: storing it keeps the stored value.
      {"unreadable kept",
       {"", "kvp1:stored", "cannot be unprotected"},
       "",
       {"", "kvp1:stored", "cannot be unprotected"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before.Store(c.edit);
    EXPECT_EQ(c.before, c.after);
  }
}

// Loading

TEST_F(SettingsFile, DefaultsWithoutAFile) {
  const Settings settings = Load();
  const GeneralSettings& g = settings.general;
  EXPECT_EQ(g.ServerName, build::kMainHost);
  EXPECT_EQ(g.Product, build::kProductLabel);
  EXPECT_EQ(g.Version, "V1.0");
  EXPECT_EQ(g.ReportUrlSsl, kReportsSsl);
  EXPECT_EQ(g.ReportUrl, kReportsPlain);
  EXPECT_EQ(g.TransUrlSsl, kTransSsl);
  EXPECT_FALSE(g.AllowDuplicates || g.ShowRequestXml || g.LogRequestXml || g.UseHttpRio || g.UseKavronDll);
  EXPECT_EQ(g.CaBundle, "");

  struct Expected {
    const char* ind_type;
    const char* site_id;
    const char* price_id;
    const char* client_id;
  } expected[] = {
      {"Retail", "228226448", "74", "1032"},
      {"Restaurant", "910590174", "75", "1033"},
      {"Mail Order/Direct Marketing", "930098895", "76", "1034"},
      {"e-Commerce", "655877458", "77", "1035"},
      {"Hotel", "500664807", "78", "1036"},
      {"Auto Rental", "997359810", "237", "1162"},
  };
  // The table also fixes the position of each profile. Later tests rely on it when they use
  // profiles[0] for Retail, profiles[4] for Hotel and profiles[5] for Auto Rental.
  for (std::size_t i = 0; i < kProfileCount; ++i) {
    SCOPED_TRACE(expected[i].ind_type);
    const BusinessProfile& p = settings.profiles[i];
    EXPECT_EQ(p.IndType, expected[i].ind_type);
    EXPECT_EQ(p.SiteID, expected[i].site_id);
    EXPECT_EQ(p.PriceID, expected[i].price_id);
    EXPECT_EQ(p.ClientID, expected[i].client_id);
    EXPECT_EQ(p.KeyID.text, "");
    EXPECT_EQ(p.Password.text, "");
    // A secret that the file lacks is empty, not unreadable. The difference matters on an update,
    // because only an unreadable one survives an empty edit.
    EXPECT_FALSE(p.KeyID.IsUnreadable() || p.Password.IsUnreadable());
  }
}

// The window starts from these when the file cannot be read.
TEST_F(SettingsFile, DefaultSettingsAreWhatAMissingFileGives) {
  EXPECT_TRUE(DefaultSettings() == Load());
  Settings changed = DefaultSettings();
  // The default here is "237". Changing a value in the last profile shows that the comparison
  // reaches that far, without which the equality above would prove little.
  changed.profiles[5].PriceID = "238";
  EXPECT_FALSE(changed == Load());
}

TEST_F(SettingsFile, ValuesFromTheFile) {
  // The file mixes forms the reader has to accept: a section name in lower case, hexadecimal
  // numbers written as 0x1 and $1, a space before a value, and lines ending in CR LF or in LF
  // alone.
  WriteFileBytes(file,
                 "[kavron_constants]\r\n"
                 "SERVER_NAME=gw.example\r\n"
                 "PRODUCT=\r\n"
                 "REPORTURL=http://r/x\r\n"
                 "ALLOWDUPLICATES=0x1\r\n"
                 "SHOWREQUESTXML=yes\r\n"
                 "LOGREQUESTXML=$1\r\n"
                 "USEHTTPRIO= -1\r\n"
                 "USEKAVRONDLL=0\r\n"
                 "CABUNDLE=/etc/kavron/ca.pem\r\n"
                 "[Retail]\r\n"
                 "SiteID=\r\n"
                 "ClientID=9\r\n"
                 "[Hotel]\n"
                 "PriceID=99\n");
  const Settings s = Load();
  EXPECT_EQ(s.general.ServerName, "gw.example");
  EXPECT_EQ(s.general.Product, "");  // present and empty: not the default
  // Defaults apply key by key, not section by section: VERSION is missing from a section that is
  // there. In the same way Retail keeps its price "74" beside the two values the file does give.
  EXPECT_EQ(s.general.Version, "V1.0");
  EXPECT_EQ(s.general.ReportUrl, "http://r/x");
  EXPECT_EQ(s.general.ReportUrlSsl, kReportsSsl);
  // Flags are read as numbers, and one other than zero means true: 0x1, $1 and -1 all switch their
  // flag on. "yes" is not a number, so ShowRequestXml stays at its default, false.
  EXPECT_TRUE(s.general.AllowDuplicates);
  EXPECT_FALSE(s.general.ShowRequestXml);
  EXPECT_TRUE(s.general.LogRequestXml);
  EXPECT_TRUE(s.general.UseHttpRio);
  EXPECT_FALSE(s.general.UseKavronDll);
  EXPECT_EQ(s.general.CaBundle, "/etc/kavron/ca.pem");
  EXPECT_EQ(s.profiles[0].SiteID, "");
  EXPECT_EQ(s.profiles[0].PriceID, "74");
  EXPECT_EQ(s.profiles[0].ClientID, "9");
  EXPECT_EQ(s.profiles[4].PriceID, "99");
  EXPECT_EQ(s.profiles[4].SiteID, "500664807");
}

// A whole number of seconds as the file's numbers are read, from one to the call limit
// (120 s, which would end the call first); anything else is the default minute.
TEST_F(SettingsFile, ReceiveTimeoutInSecondsOrTheDefault) {
  using std::chrono::seconds;
  // The cases below rest on these two constants: the first is the fallback, the second the largest
  // value accepted. If either changes, the table has to follow.
  EXPECT_EQ(HttpClient::kDefaultReceiveTimeout, seconds(60));
  EXPECT_EQ(HttpClient::kDefaultCallLimit, seconds(120));
  const struct {
    const char* line;  // "" for no line
    seconds timeout;
  } cases[] = {
      {"", seconds(60)},
      {"RECEIVETIMEOUT=1", seconds(1)},
      {"receivetimeout=30", seconds(30)},
      {"RECEIVETIMEOUT= 120", seconds(120)},
      {"RECEIVETIMEOUT=0x10", seconds(16)},
      {"RECEIVETIMEOUT=", seconds(60)},
      {"RECEIVETIMEOUT=0", seconds(60)},
      {"RECEIVETIMEOUT=-5", seconds(60)},
      {"RECEIVETIMEOUT=121", seconds(60)},
      {"RECEIVETIMEOUT=1.5", seconds(60)},
      {"RECEIVETIMEOUT=ten", seconds(60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    WriteFileBytes(file, std::string("[KAVRON_Constants]\r\n") + c.line + "\r\n");
    // The limit itself is accepted, but 121 falls back to 60 and is not cut down to 120. The
    // number may be hexadecimal, so 0x10 gives 16 seconds, and the key matches in lower case as
    // well.
    EXPECT_EQ(Load().general.ReceiveTimeout, c.timeout);
  }
}

// Saving

TEST_F(SettingsFile, SaveWithoutAFileWritesEverySectionInOrder) {
  // The file is compared byte by byte, which also pins the order of the keys, the CR LF line ends
  // and that keys with empty values are written too.
  Save(Load());
  const std::string general =
      "[KAVRON_Constants]\r\n"
      "SERVER_NAME=" +
      std::string(build::kMainHost) +
      "\r\n"
      "PRODUCT=" +
      std::string(build::kProductLabel) +
      "\r\n"
      "VERSION=V1.0\r\n"
      "REPORTURLSSL=" +
      kReportsSsl +
      "\r\n"
      "REPORTURL=" +
      kReportsPlain +
      "\r\n"
      "TRANSURLSSL=" +
      kTransSsl +
      "\r\n"
      "ALLOWDUPLICATES=0\r\n"
      "SHOWREQUESTXML=0\r\n"
      "LOGREQUESTXML=0\r\n"
      "USEHTTPRIO=0\r\n"
      "USEKAVRONDLL=0\r\n"
      "CABUNDLE=\r\n";
  // The leading line break makes the blank line between sections. An empty secret is written as an
  // empty value, without the "kvp1:" that starts a protected one.
  const auto profile = [](const char* name, const char* site, const char* price, const char* client) {
    return std::string("\r\n[") + name + "]\r\nIndType=" + name + "\r\nSiteID=" + site + "\r\nPriceID=" + price +
           "\r\nKeyID=\r\nClientID=" + client + "\r\nPasswordID=\r\n";
  };
  EXPECT_EQ(ReadFileBytes(file),
            general + profile("Retail", "228226448", "74", "1032") + profile("Restaurant", "910590174", "75", "1033") +
                profile("Mail Order/Direct Marketing", "930098895", "76", "1034") +
                profile("e-Commerce", "655877458", "77", "1035") + profile("Hotel", "500664807", "78", "1036") +
                profile("Auto Rental", "997359810", "237", "1162"));
}

TEST_F(SettingsFile, EmptyTextsAreSavedAsDefaults) {
  Settings s = Load();
  // Leaves every general text empty, and a save puts the default in its place. The flag set next
  // shows that flags are written as they stand; CABUNDLE stays empty because its default is empty.
  s.general = GeneralSettings{};  // every edit emptied
  s.general.AllowDuplicates = true;
  Save(s);
  EXPECT_EQ(Stored("KAVRON_Constants", "SERVER_NAME"), build::kMainHost);
  EXPECT_EQ(Stored("KAVRON_Constants", "PRODUCT"), build::kProductLabel);
  EXPECT_EQ(Stored("KAVRON_Constants", "VERSION"), "V1.0");
  EXPECT_EQ(Stored("KAVRON_Constants", "REPORTURLSSL"), kReportsSsl);
  EXPECT_EQ(Stored("KAVRON_Constants", "REPORTURL"), kReportsPlain);
  EXPECT_EQ(Stored("KAVRON_Constants", "TRANSURLSSL"), kTransSsl);
  EXPECT_EQ(Stored("KAVRON_Constants", "ALLOWDUPLICATES"), "1");
  EXPECT_EQ(Stored("KAVRON_Constants", "CABUNDLE"), "");
  // Profile texts are written as they are, empty ones too.
  s.profiles[0].SiteID = "";
  // Here the empty text must win over the default "228226448", both in the file and when it is
  // loaded again.
  Save(s);
  EXPECT_EQ(Stored("Retail", "SiteID"), "");
  EXPECT_EQ(Load().profiles[0].SiteID, "");
}

// Nothing but the file sets it: a save leaves its line as it stands, and adds none.
TEST_F(SettingsFile, ReceiveTimeoutIsKeptAsTheFileHoldsIt) {
  // One value is valid and one is read as the default. In both cases neither the 9 set below nor
  // the number that was loaded may replace the text in the file.
  for (const char* value : {"5", "ten"}) {
    WriteFileBytes(file, std::string("[KAVRON_Constants]\r\nRECEIVETIMEOUT=") + value + "\r\n");
    Settings s = Load();
    s.general.ReceiveTimeout = std::chrono::seconds(9);
    Save(s);
    EXPECT_EQ(Stored("KAVRON_Constants", "RECEIVETIMEOUT"), value);
  }
  // With the file gone there is no line to keep. The loaded settings do hold a timeout, the
  // default, and the save must not write it out.
  std::filesystem::remove(file);
  Save(Load());
  EXPECT_EQ(Stored("KAVRON_Constants", "RECEIVETIMEOUT"), "<absent>");
}

TEST_F(SettingsFile, ContentTheProgramDoesNotKnowIsKept) {
  // The unknown content is a key in the general section, a key in a profile's section and, added
  // further down, a whole section. Settings has no place for any of it, so only the file can carry
  // it through a save.
  WriteFileBytes(file, "[KAVRON_Constants]\nVERSION=V2\nOWNKEY=mine\n[Retail]\nNote=kept\n");
  const Settings s = Load();
  // Written after the load, before the save: the save reads the file afresh.
  WriteFileBytes(file, ReadFileBytes(file) + "[Later]\nx=1\n");
  Save(s);
  EXPECT_EQ(Stored("KAVRON_Constants", "VERSION"), "V2");
  EXPECT_EQ(Stored("KAVRON_Constants", "OWNKEY"), "mine");
  EXPECT_EQ(Stored("Retail", "Note"), "kept");
  EXPECT_EQ(Stored("Later", "x"), "1");
}

// Loading goes by the profile's fixed section name, saving by its IndType. With IndType "Lodging"
// the new SiteID 6 goes into [Lodging], together with the default price 78, while the next load
// reads [Hotel] again and finds 5.
TEST_F(SettingsFile, IndTypeNamesTheSectionSavedUnder) {
  WriteFileBytes(file, "[Hotel]\nIndType=Lodging\nSiteID=5\n");
  Settings s = Load();
  EXPECT_EQ(s.profiles[4].IndType, "Lodging");
  EXPECT_EQ(s.profiles[4].SiteID, "5");
  s.profiles[4].SiteID = "6";
  Save(s);
  EXPECT_EQ(Stored("Lodging", "IndType"), "Lodging");
  EXPECT_EQ(Stored("Lodging", "SiteID"), "6");
  EXPECT_EQ(Stored("Lodging", "PriceID"), "78");
  EXPECT_EQ(Stored("Hotel", "SiteID"), "5");  // read from its fixed section, never written
  EXPECT_EQ(Load().profiles[4].SiteID, "5");
}

TEST_F(SettingsFile, ClearSecretsAreUsedAndSavedProtected) {
  // Every secret in this test contains the word "clear", so that one search of the saved file
  // finds any that was left unprotected. A secret added here needs the word too.
  WriteFileBytes(file, "[Retail]\nKeyID=k3y-clear\nPasswordID=hunter2-clear\n");
  Settings s = Load();
  EXPECT_EQ(s.profiles[0].KeyID.text, "k3y-clear");
  EXPECT_EQ(s.profiles[0].Password.text, "hunter2-clear");
  // Retail's secrets come from the file in clear text, these come from an edit. Both ways in must
  // end in the protected form.
  s.profiles[5].KeyID.Store("auto-key-clear");
  s.profiles[5].Password.Store("auto-pass-clear");
  Save(s);

  const std::string saved = ReadFileBytes(file);
  EXPECT_EQ(saved.find("clear"), std::string::npos) << saved;
  for (const char* section : {"Retail", "Auto Rental"}) {
    SCOPED_TRACE(section);
    // The prefix marks a protected value. A value without it, like those this test starts with, is
    // taken as the secret itself.
    EXPECT_TRUE(Stored(section, "KeyID").starts_with("kvp1:"));
    EXPECT_TRUE(Stored(section, "PasswordID").starts_with("kvp1:"));
  }
  // Loading with the same key folder must give the clear texts back, which shows that the stored
  // forms are more than just unrecognisable.
  const Settings again = Load();
  EXPECT_EQ(again.profiles[0].KeyID.text, "k3y-clear");
  EXPECT_EQ(again.profiles[0].Password.text, "hunter2-clear");
  EXPECT_EQ(again.profiles[5].KeyID.text, "auto-key-clear");
  EXPECT_EQ(again.profiles[5].Password.text, "auto-pass-clear");
}

TEST_F(SettingsFile, UnreadableSecretIsKeptAsStored) {
  // Protects with keys from another folder, so its output is well formed but of no use to the
  // fixture's keys. The second value has only the prefix right.
  DataProtection other_user(folder / "other-keys");
  const std::string foreign = other_user.Protect("their password");
  WriteFileBytes(file, "[Retail]\nPasswordID=" + foreign + "\n[Hotel]\nKeyID=kvp1:damaged\n");
  Settings s = Load();
  EXPECT_EQ(s.profiles[0].Password.text, "");
  EXPECT_EQ(s.profiles[0].Password.unreadable, foreign);
  EXPECT_EQ(s.profiles[4].KeyID.text, "");
  EXPECT_EQ(s.profiles[4].KeyID.unreadable, "kvp1:damaged");
  const std::string key_file = protection.KeyFile().native();
  // The reason is a missing key file because nothing has been protected with the fixture's keys so
  // far. This check must therefore come before the save of "mine now", which needs a key.
  EXPECT_EQ(s.profiles[0].Password.problem,
            "cannot be unprotected with the key file " + key_file + ": there is no key file");
  // The message names the profile by its index, so 4 becomes "Hotel", and puts the secret's own
  // reason at the end with a full stop.
  EXPECT_EQ(UnreadableSecretMessage(4, kKeySetting, s.profiles[4].KeyID),
            "The KeyID of the profile \"Hotel\" cannot be unprotected with the key file " + key_file +
                ": there is no key file.");

  s.profiles[0].Password.Store("");  // "&Update" with the edit left empty
  Save(s);
  // The stored form must come through the save unchanged, so that it can still be read with the
  // keys it was made with.
  EXPECT_EQ(Stored("Retail", "PasswordID"), foreign);
  EXPECT_EQ(Stored("Hotel", "KeyID"), "kvp1:damaged");

  // A text that is not empty replaces the unreadable value and is protected with the fixture's own
  // keys. The damaged KeyID of the other profile must not be touched by this.
  s.profiles[0].Password.Store("mine now");
  Save(s);
  EXPECT_NE(Stored("Retail", "PasswordID"), foreign);
  EXPECT_EQ(Load().profiles[0].Password.text, "mine now");
  EXPECT_EQ(Load().profiles[4].KeyID.unreadable, "kvp1:damaged");
}

TEST_F(SettingsFile, UnwritableFileIsReported) {
  // The folder "gone" is not created, so opening the file for writing fails even for the
  // superuser.
  const std::filesystem::path missing_folder = folder / "gone" / "kavron_client.INI";
  try {
    SaveSettings(missing_folder, Load(), protection);
    // FAIL records the failure and leaves the test at once; it is reached only if the save raised
    // nothing.
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + missing_folder.native());
  }
}

}  // namespace
}  // namespace kavron
