// The main window's settings: load at first show, save at close, the business
// profiles and the three business type selectors.
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <filesystem>

#include "core/settings.h"
#include "form1_fixture.h"
#include "platform/data_protection.h"
#include "platform/ini_file.h"
#include "ui/combo_box.h"
#include "ui/radio_group.h"
#include "ui/string_grid.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The tests run the window through whole rounds: a settings file is put in place or left out,
// Show() loads it into the controls, and Close() writes the settings back. Results are then read
// from disk through Stored(), or from a second Show(), which stands for a restart. The last tests
// put a link, a pipe, an unwritable path or a folder where the file should be.
class Form1Settings : public Form1Test {
 protected:
  // The value of key in section as the settings file holds it ("<absent>" when absent).
  std::string Stored(std::string_view section, std::string_view key) const {
    // The file is read afresh on each call, so a test sees what the last close wrote. The
    // "<absent>" default keeps a missing key apart from one that is present and empty.
    return IniFile::Load(environment_.settings_file).ReadString(section, key, "<absent>");
  }
};

// With nothing to load, the window holds the defaults, and a close must still write a section for
// each business type.
TEST_F(Form1Settings, WithoutAFileClosingWritesEverySection) {
  Show();
  ASSERT_TRUE(Close());
  const GeneralSettings defaults = DefaultGeneralSettings();
  EXPECT_EQ(Stored("KAVRON_Constants", "SERVER_NAME"), defaults.ServerName);
  EXPECT_EQ(Stored("KAVRON_Constants", "REPORTURLSSL"), defaults.ReportUrlSsl);
  EXPECT_EQ(Stored("KAVRON_Constants", "ALLOWDUPLICATES"), "0");
  // Written out here rather than taken from DefaultProfile(), so that a changed default fails the
  // test. The order must match kBusinessTypes, as both are indexed by i.
  const char* sites[] = {"228226448", "910590174", "930098895", "655877458", "500664807", "997359810"};
  for (std::size_t i = 0; i < kProfileCount; ++i) {
    const std::string section(kBusinessTypes[i]);
    SCOPED_TRACE(section);
    EXPECT_EQ(Stored(section, "IndType"), section);
    EXPECT_EQ(Stored(section, "SiteID"), sites[i]);
    // An empty password is saved as a key with an empty value, not as a protected text and not
    // left out.
    EXPECT_EQ(Stored(section, "PasswordID"), "");
  }
  EXPECT_THAT(Messages(dialogs_), IsEmpty());
}

TEST_F(Form1Settings, FileValuesReachTheControls) {
  // The flags try several spellings of a number: "0x1", "$1" and " 2" tick their boxes, "0" does
  // not, and "yes" counts as unticked because it is no number. VERSION is left out and SiteID left
  // empty to tell the two cases apart.
  WriteSettings(
      "[KAVRON_Constants]\r\nSERVER_NAME=gw.example\r\nREPORTURLSSL=https://r.example/ssl\r\n"
      "REPORTURL=http://r.example/plain\r\nTRANSURLSSL=https://t.example/\r\nALLOWDUPLICATES=0x1\r\n"
      "SHOWREQUESTXML=yes\r\nLOGREQUESTXML=$1\r\nUSEHTTPRIO= 2\r\nUSEKAVRONDLL=0\r\nCABUNDLE=/etc/ca.pem\r\n"
      "[Retail]\r\nSiteID=\r\nPriceID=90\r\nClientID=2000\r\nPasswordID=open sesame\r\n");
  TForm1& f = Show();
  EXPECT_EQ(f.Domain->text(), "gw.example");
  EXPECT_EQ(f.RepURLSSL->text(), "https://r.example/ssl");
  // The request address starts as the SSL one, since the SSL choice is the one selected at start.
  EXPECT_EQ(f.RequestUrl->text(), "https://r.example/ssl");
  EXPECT_EQ(f.RepURL->text(), "http://r.example/plain");
  EXPECT_EQ(f.TransUrl->text(), "https://t.example/");
  EXPECT_EQ(f.CaBundle->text(), "/etc/ca.pem");
  EXPECT_EQ(f.ReportUrlSsl, "https://r.example/ssl");
  EXPECT_EQ(f.ReportUrlPlain, "http://r.example/plain");
  EXPECT_TRUE(f.cbkAllowDuplicates->isChecked()) << "0x1";
  EXPECT_TRUE(f.cbSaleDuplicates->isChecked()) << "follows Allow Duplicates";
  EXPECT_FALSE(f.cbkShowReqXML->isChecked()) << "yes is not a number";
  EXPECT_TRUE(f.cbkLogRequestXML->isChecked()) << "$1";
  EXPECT_TRUE(f.cbUseHTTPRIO->isChecked()) << "blank and 2";
  EXPECT_FALSE(f.cbUseKavronDLL->isChecked());
  EXPECT_EQ(f.VersionID->text(), "V1.0") << "absent: the default";
  EXPECT_EQ(f.SiteID->text(), "") << "present and empty: empty, not the default";
  EXPECT_EQ(f.PriceID->text(), "90");
  EXPECT_EQ(f.ClientID->text(), "2000");
  EXPECT_EQ(f.PasswordID->text(), "open sesame") << "a clear value is used as it is";
  // The report login comes from the Retail profile, the one selected at start: its ClientID is the
  // user, its PasswordID the password and its SiteID the site.
  EXPECT_EQ(f.ReportUser, "2000");
  EXPECT_EQ(f.ReportPass, "open sesame");
  EXPECT_EQ(f.ReportSite, "");
  EXPECT_EQ(f.ReportPassword->text(), "open sesame");

  ASSERT_TRUE(Close());
  const std::string text = SettingsText();
  // Flags are saved as plain 0 or 1, whatever their spelling was: "0x1" comes back as "1" and
  // "yes" as "0".
  EXPECT_EQ(Stored("KAVRON_Constants", "ALLOWDUPLICATES"), "1");
  EXPECT_EQ(Stored("KAVRON_Constants", "SHOWREQUESTXML"), "0");
  EXPECT_EQ(Stored("KAVRON_Constants", "CABUNDLE"), "/etc/ca.pem");
  // An empty profile value survives the close, unlike PRODUCT or SERVER_NAME, which fall back to
  // their defaults when empty.
  EXPECT_EQ(Stored("Retail", "SiteID"), "");
  EXPECT_THAT(Stored("Retail", "PasswordID"), ::testing::StartsWith("kvp1:"))
      << "a clear password is written back protected";
  // The whole text is searched, so the clear password may not turn up under some other key or
  // section either.
  EXPECT_THAT(text, Not(HasSubstr("open sesame")));

  // Loading the file just written shows that the protected form can be turned back into the same
  // password.
  TForm1& again = Show();
  EXPECT_EQ(again.PasswordID->text(), "open sesame");
}

TEST_F(Form1Settings, EmptiedEditsAreSavedAsTheirDefaults) {
  // These two edits are read-only in the window, so the test empties them through the file; the
  // other four are cleared by hand below.
  WriteSettings("[KAVRON_Constants]\r\nPRODUCT=\r\nVERSION=\r\n");
  TForm1& f = Show();
  EXPECT_EQ(f.ProductID->text(), "");
  EXPECT_EQ(f.VersionID->text(), "");
  for (QLineEdit* edit : {f.Domain, f.RepURLSSL, f.RepURL, f.TransUrl}) edit->clear();
  ASSERT_TRUE(Close());
  // The defaults are put in at the save, not at the load: the edits were checked as empty above,
  // and the file then holds the default texts.
  const GeneralSettings defaults = DefaultGeneralSettings();
  EXPECT_EQ(Stored("KAVRON_Constants", "SERVER_NAME"), defaults.ServerName);
  EXPECT_EQ(Stored("KAVRON_Constants", "PRODUCT"), defaults.Product);
  EXPECT_EQ(Stored("KAVRON_Constants", "VERSION"), "V1.0");
  EXPECT_EQ(Stored("KAVRON_Constants", "REPORTURLSSL"), defaults.ReportUrlSsl);
  EXPECT_EQ(Stored("KAVRON_Constants", "REPORTURL"), defaults.ReportUrl);
  EXPECT_EQ(Stored("KAVRON_Constants", "TRANSURLSSL"), defaults.TransUrlSsl);
}

// A profile is loaded from the section named after its business type but saved under the name in
// its IndType, so here [Hotel] is read and [Lodging] is written.
TEST_F(Form1Settings, IndTypeNamesTheSectionAProfileIsSavedUnder) {
  WriteSettings("[Hotel]\r\nIndType=Lodging\r\nSiteID=42\r\n");
  TForm1& f = Show();
  // Item 4 is Hotel. The profile keeps its place in the list although its IndType says Lodging.
  f.rgBusinessTypeEdit->SetItemIndex(4);
  EXPECT_EQ(f.SiteID->text(), "42") << "read from its own section";
  ASSERT_TRUE(Close());
  EXPECT_EQ(Stored("Lodging", "IndType"), "Lodging");
  EXPECT_EQ(Stored("Lodging", "SiteID"), "42");
}

TEST_F(Form1Settings, UpdateStoresTheSelectedProfileOnly) {
  TForm1& f = Show();
  f.pcTransactions->setCurrentIndex(3);
  // The type has to be chosen before the edits are filled, because a change of type loads the
  // chosen profile into them and would overwrite what was typed.
  f.rgBusinessTypeEdit->Button(4)->click();  // Hotel
  f.SiteID->setText("111");
  f.PriceID->setText("222");
  f.ClientID->setText("333");
  f.PasswordID->setText("pa55&word");
  f.KeyID->setText("k3y-value");
  f.RepURLSSL->setText("https://new.example/r");
  f.RepURL->setText("http://new.example/r");
  // Kept for the comparison after Update, which changes the stored report addresses but must leave
  // the address on the Reports tab alone.
  const std::string request_url = f.RequestUrl->text().toStdString();
  f.btnUpdate->click();

  for (std::size_t i = 0; i < kProfileCount; ++i) {
    SCOPED_TRACE(i);
    const BusinessProfile expected = DefaultProfile(i);
    const BusinessProfile& profile = f.BusinessProfiles[i];
    if (i == 4) {
      EXPECT_EQ(profile.IndType, "Hotel");
      EXPECT_EQ(profile.SiteID, "111");
      EXPECT_EQ(profile.PriceID, "222");
      EXPECT_EQ(profile.ClientID, "333");
      EXPECT_EQ(profile.Password.text, "pa55&word");
      EXPECT_EQ(profile.KeyID.text, "k3y-value");
    } else {
      // The other five profiles must still hold their defaults; an update that wrote to the wrong
      // index, or to all of them, would show here.
      EXPECT_EQ(profile.SiteID, expected.SiteID);
      EXPECT_EQ(profile.ClientID, expected.ClientID);
      EXPECT_EQ(profile.Password.text, "");
    }
  }
  EXPECT_EQ(f.ReportUrlSsl, "https://new.example/r");
  EXPECT_EQ(f.ReportUrlPlain, "http://new.example/r");
  EXPECT_EQ(f.RequestUrl->text().toStdString(), request_url) << "changed only by the SSL/NON-SSL choice";

  // Going to Retail and back makes the edits reload from the stored profiles, so "111" now comes
  // from there and not from the earlier typing.
  f.rgBusinessTypeEdit->Button(0)->click();
  EXPECT_EQ(f.SiteID->text(), "228226448");
  f.rgBusinessTypeEdit->Button(4)->click();
  EXPECT_EQ(f.SiteID->text(), "111");

  ASSERT_TRUE(Close());
  const std::string text = SettingsText();
  EXPECT_THAT(text, Not(HasSubstr("pa55&word")));
  EXPECT_THAT(text, Not(HasSubstr("k3y-value")));
  EXPECT_THAT(Stored("Hotel", "KeyID"), ::testing::StartsWith("kvp1:"));

  TForm1& again = Show();  // a restart
  // The new window starts on Retail, so Hotel has to be chosen first. The Transactions tab's
  // selector is used here, and the configuration edits must follow it too.
  again.rgTranBusinessType->Button(4)->click();
  EXPECT_EQ(again.SiteID->text(), "111");
  EXPECT_EQ(again.PasswordID->text(), "pa55&word");
  EXPECT_EQ(again.KeyID->text(), "k3y-value");
  EXPECT_EQ(again.ReportPass, "pa55&word");
}

TEST_F(Form1Settings, EditsNotStoredByUpdateAreLost) {
  TForm1& f = Show();
  f.SiteID->setText("999");
  // Choosing another type and coming back reloads SiteID from the stored profile, so the typed
  // "999" is gone.
  f.rgBusinessTypeEdit->Button(1)->click();
  f.rgBusinessTypeEdit->Button(0)->click();
  EXPECT_EQ(f.SiteID->text(), "228226448");
  // The same holds at close: the save takes the stored profiles, not the profile edits, and "998"
  // never reaches the file.
  f.SiteID->setText("998");
  ASSERT_TRUE(Close());
  EXPECT_EQ(Stored("Retail", "SiteID"), "228226448");
}

// The three selectors mirror each other. Each must report one Click per change; a selector that
// answered the one that set it would push a count above 1.
TEST_F(Form1Settings, OneChangeOfBusinessTypeRunsEachSelectorOnce) {
  TForm1& f = Show();
  int next = 0;
  for (ui::RadioGroup* chosen : {f.rgTranBusinessType, f.rgBusinessType, f.rgBusinessTypeEdit}) {
    SCOPED_TRACE(chosen->objectName().toStdString());
    // Gives 1, 2 and 3 over the three rounds. The window starts on 0, so each click is a real
    // change.
    next = next % 5 + 1;  // another type each time
    QSignalSpy tran(f.rgTranBusinessType, &ui::RadioGroup::Click);
    QSignalSpy reports(f.rgBusinessType, &ui::RadioGroup::Click);
    QSignalSpy edit(f.rgBusinessTypeEdit, &ui::RadioGroup::Click);
    chosen->Button(next)->click();
    EXPECT_EQ(tran.count(), 1);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(edit.count(), 1);
    for (const ui::RadioGroup* selector : {f.rgTranBusinessType, f.rgBusinessType, f.rgBusinessTypeEdit}) {
      EXPECT_EQ(selector->ItemIndex(), next);
    }
    const BusinessProfile expected = DefaultProfile(static_cast<std::size_t>(next));
    EXPECT_EQ(f.SiteID->text().toStdString(), expected.SiteID);
    EXPECT_EQ(f.ClientID->text().toStdString(), expected.ClientID);
    EXPECT_EQ(f.ReportSiteID->text().toStdString(), expected.SiteID);
    EXPECT_EQ(f.ReportSite, expected.SiteID);
    EXPECT_EQ(f.ReportUser, expected.ClientID);
  }
  // Choosing the type already chosen runs nothing.
  QSignalSpy tran(f.rgTranBusinessType, &ui::RadioGroup::Click);
  // The selectors stand on 3 by now, whichever was clicked last, so pressing button 3 on this one
  // changes nothing and must not reach the others.
  f.rgBusinessType->Button(next)->click();
  EXPECT_EQ(tran.count(), 0);
}

// An edit's default limit (32,767 characters) would cut a long value at load, and the
// cut value would be written back at close.
TEST_F(Form1Settings, ValuesOfAnyLengthComeBackWholeAfterAStartAndAClose) {
  // Both lengths lie above the 32,767 limit; the server name gets the far longer one.
  const std::string megabyte(1'000'000, 'h');
  const std::string long_text(40'000, 'x');
  // The key in front makes the values differ, so a text that landed in the wrong edit is caught
  // even though the lengths are nearly the same.
  auto value = [&](const std::string& key) { return key + long_text; };
  WriteSettings("[KAVRON_Constants]\r\nSERVER_NAME=" + megabyte + "\r\nPRODUCT=" + value("p") +
                "\r\nVERSION=" + value("v") + "\r\nREPORTURLSSL=" + value("rs") + "\r\nREPORTURL=" + value("r") +
                "\r\nTRANSURLSSL=" + value("t") + "\r\nCABUNDLE=" + value("ca") +
                "\r\n[Retail]\r\nSiteID=" + value("s") + "\r\nPriceID=" + value("pr") + "\r\nKeyID=" + value("k") +
                "\r\nClientID=" + value("c") + "\r\nPasswordID=" + value("pw") + "\r\n");
  TForm1& f = Show();
  // Several edits show the same setting: RequestUrl repeats the SSL report address, and the three
  // report login edits repeat the Retail profile.
  const std::vector<std::pair<QLineEdit*, std::string>> shown = {
      {f.Domain, megabyte},        {f.ProductID, value("p")},      {f.VersionID, value("v")},
      {f.RepURLSSL, value("rs")},  {f.RequestUrl, value("rs")},    {f.RepURL, value("r")},
      {f.TransUrl, value("t")},    {f.CaBundle, value("ca")},      {f.SiteID, value("s")},
      {f.PriceID, value("pr")},    {f.KeyID, value("k")},          {f.ClientID, value("c")},
      {f.PasswordID, value("pw")}, {f.ReportUserName, value("c")}, {f.ReportPassword, value("pw")},
      {f.ReportSiteID, value("s")}};
  for (const auto& [edit, text] : shown) {
    SCOPED_TRACE(edit->objectName().toStdString());
    EXPECT_EQ(edit->text().size(), static_cast<qsizetype>(text.size()));
    // Compared inside EXPECT_TRUE so that a failure does not print the whole text; the size check
    // above gives the useful number.
    EXPECT_TRUE(edit->text().toStdString() == text);
  }
  ASSERT_TRUE(Close());

  // The key folder must be the one the window used, or the saved password and key could not be
  // turned back into clear text.
  DataProtection protection(environment_.key_folder);
  const Settings saved = LoadSettings(environment_.settings_file, protection);
  EXPECT_TRUE(saved.general.ServerName == megabyte);
  EXPECT_TRUE(saved.general.ReportUrlSsl == value("rs"));
  EXPECT_TRUE(saved.general.CaBundle == value("ca"));
  EXPECT_TRUE(saved.profiles[0].ClientID == value("c"));
  EXPECT_TRUE(saved.profiles[0].KeyID.text == value("k"));
  EXPECT_TRUE(saved.profiles[0].Password.text == value("pw"));
}

TEST_F(Form1Settings, ASettingsFileBehindASymbolicLinkIsWrittenThroughTheLink) {
  const std::filesystem::path target = Path("shared") / "kavron_client.INI";
  std::filesystem::create_directory(Path("shared"));
  // The link is relative and resolves against the folder it lies in. It dangles until
  // WriteSettings creates the target through it.
  std::filesystem::create_symlink("shared/kavron_client.INI", environment_.settings_file);
  WriteSettings("[KAVRON_Constants]\r\nSERVER_NAME=linked.host\r\n");  // through the link
  TForm1& f = Show();
  EXPECT_EQ(f.Domain->text(), "linked.host");
  f.Domain->setText("changed.host");
  ASSERT_TRUE(Close());
  EXPECT_TRUE(std::filesystem::is_symlink(environment_.settings_file)) << "the link was replaced";
  // Read from the target itself, to show that the new value went there.
  EXPECT_EQ(IniFile::Load(target).ReadString("KAVRON_Constants", "SERVER_NAME", "-"), "changed.host");
  // One entry in the folder means that the save left no temporary file beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("shared")), {}), 1);
}

TEST_F(Form1Settings, ASettingsFileThatIsAPipeIsRefusedAtStartAndLeftAlone) {
  // A plain open of a pipe for reading waits until someone opens it for writing, so a start-up
  // that did not look at the file type first would hang here instead of failing.
  ASSERT_EQ(::mkfifo(environment_.settings_file.c_str(), 0600), 0);
  TForm1& f = Show();  // would block for a writer
  EXPECT_THAT(Messages(dialogs_),
              ElementsAre("Unable to read " + environment_.settings_file.native() + ": It is not a regular file"));
  EXPECT_EQ(f.SiteID->text(), "228226448") << "the window works with the defaults";
  EXPECT_TRUE(Close());
  // Still the one message from the start: the close succeeds without trying to save, and the pipe
  // stays a pipe.
  EXPECT_EQ(Messages(dialogs_).size(), 1u);
  EXPECT_TRUE(std::filesystem::is_fifo(environment_.settings_file));
}

TEST_F(Form1Settings, AFailedSaveIsShownAndKeepsTheWindowOpen) {
  // No file can be created there, not even by root; a missing file reads as the defaults.
  environment_.settings_file = "/proc/kavron_client.INI";
  TForm1& f = Show();
  // A failed save makes the close fail, so the window stays open with its edits. The single
  // message also shows that the missing file raised no complaint at start.
  EXPECT_FALSE(Close());
  EXPECT_TRUE(f.isVisible());
  EXPECT_THAT(Messages(dialogs_), ElementsAre("Unable to write to /proc/kavron_client.INI"));
  ASSERT_EQ(dialogs_.Questions().size(), 1u);
  EXPECT_EQ(dialogs_.Questions()[0].icon, ui::Dialogs::Icon::Critical);
}

TEST_F(Form1Settings, AnUnreadableFileIsReportedAndNeverOverwritten) {
  // A folder where the file should be: it exists but cannot be read.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(environment_.settings_file.string())));
  TForm1& f = Show();
  ASSERT_EQ(Messages(dialogs_).size(), 1u);
  EXPECT_THAT(Messages(dialogs_)[0], HasSubstr("Unable to read"));
  EXPECT_EQ(f.SiteID->text(), "228226448") << "the window works with the defaults";
  EXPECT_EQ(f.cbExpireYear->count(), 56) << "the rest of the start-up ran";
  // After a failed load the close goes through without a save. A save attempt would fail on the
  // folder and add a second message, which the count below rules out.
  EXPECT_TRUE(Close());
  EXPECT_EQ(Messages(dialogs_).size(), 1u);
}

}  // namespace
}  // namespace kavron::testing
