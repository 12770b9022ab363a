// The main window's settings: load at first show, save at close, the business
// profiles and the three business type selectors.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include "app/logic/settings.h"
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

class Form1Settings : public Form1Test {
 protected:
  // The value of key in section as the settings file holds it ("<absent>" when absent).
  std::string Stored(std::string_view section, std::string_view key) const {
    return IniFile::Load(environment_.settings_file).ReadString(section, key, "<absent>");
  }
};

TEST_F(Form1Settings, WithoutAFileClosingWritesEverySection) {
  Show();
  ASSERT_TRUE(Close());
  const GeneralSettings defaults = DefaultGeneralSettings();
  EXPECT_EQ(Stored("KAVRON_Constants", "SERVER_NAME"), defaults.ServerName);
  EXPECT_EQ(Stored("KAVRON_Constants", "REPORTURLSSL"), defaults.ReportUrlSsl);
  EXPECT_EQ(Stored("KAVRON_Constants", "ALLOWDUPLICATES"), "0");
  const char* sites[] = {"228226448", "910590174", "930098895", "655877458", "500664807", "997359810"};
  for (std::size_t i = 0; i < kProfileCount; ++i) {
    const std::string section(kBusinessTypes[i]);
    SCOPED_TRACE(section);
    EXPECT_EQ(Stored(section, "IndType"), section);
    EXPECT_EQ(Stored(section, "SiteID"), sites[i]);
    EXPECT_EQ(Stored(section, "PasswordID"), "");
  }
  EXPECT_THAT(Messages(dialogs_), IsEmpty());
}

TEST_F(Form1Settings, FileValuesReachTheControls) {
  WriteSettings(
      "[KAVRON_Constants]\r\nSERVER_NAME=gw.example\r\nREPORTURLSSL=https://r.example/ssl\r\n"
      "REPORTURL=http://r.example/plain\r\nTRANSURLSSL=https://t.example/\r\nALLOWDUPLICATES=0x1\r\n"
      "SHOWREQUESTXML=yes\r\nLOGREQUESTXML=$1\r\nUSEHTTPRIO= 2\r\nUSEKAVRONDLL=0\r\nCABUNDLE=/etc/ca.pem\r\n"
      "[Retail]\r\nSiteID=\r\nPriceID=90\r\nClientID=2000\r\nPasswordID=open sesame\r\n");
  TForm1& f = Show();
  EXPECT_EQ(f.Domain->text(), "gw.example");
  EXPECT_EQ(f.RepURLSSL->text(), "https://r.example/ssl");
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
  EXPECT_EQ(f.ReportUser, "2000");
  EXPECT_EQ(f.ReportPass, "open sesame");
  EXPECT_EQ(f.ReportSite, "");
  EXPECT_EQ(f.ReportPassword->text(), "open sesame");

  ASSERT_TRUE(Close());
  const std::string text = SettingsText();
  EXPECT_EQ(Stored("KAVRON_Constants", "ALLOWDUPLICATES"), "1");
  EXPECT_EQ(Stored("KAVRON_Constants", "SHOWREQUESTXML"), "0");
  EXPECT_EQ(Stored("KAVRON_Constants", "CABUNDLE"), "/etc/ca.pem");
  EXPECT_EQ(Stored("Retail", "SiteID"), "");
  EXPECT_THAT(Stored("Retail", "PasswordID"), ::testing::StartsWith("kvp1:"))
      << "a clear password is written back protected";
  EXPECT_THAT(text, Not(HasSubstr("open sesame")));

  TForm1& again = Show();
  EXPECT_EQ(again.PasswordID->text(), "open sesame");
}

TEST_F(Form1Settings, EmptiedEditsAreSavedAsTheirDefaults) {
  WriteSettings("[KAVRON_Constants]\r\nPRODUCT=\r\nVERSION=\r\n");
  TForm1& f = Show();
  EXPECT_EQ(f.ProductID->text(), "");
  EXPECT_EQ(f.VersionID->text(), "");
  for (QLineEdit* edit : {f.Domain, f.RepURLSSL, f.RepURL, f.TransUrl}) edit->clear();
  ASSERT_TRUE(Close());
  const GeneralSettings defaults = DefaultGeneralSettings();
  EXPECT_EQ(Stored("KAVRON_Constants", "SERVER_NAME"), defaults.ServerName);
  EXPECT_EQ(Stored("KAVRON_Constants", "PRODUCT"), defaults.Product);
  EXPECT_EQ(Stored("KAVRON_Constants", "VERSION"), "V1.0");
  EXPECT_EQ(Stored("KAVRON_Constants", "REPORTURLSSL"), defaults.ReportUrlSsl);
  EXPECT_EQ(Stored("KAVRON_Constants", "REPORTURL"), defaults.ReportUrl);
  EXPECT_EQ(Stored("KAVRON_Constants", "TRANSURLSSL"), defaults.TransUrlSsl);
}

TEST_F(Form1Settings, IndTypeNamesTheSectionAProfileIsSavedUnder) {
  WriteSettings("[Hotel]\r\nIndType=Lodging\r\nSiteID=42\r\n");
  TForm1& f = Show();
  f.rgBusinessTypeEdit->SetItemIndex(4);
  EXPECT_EQ(f.SiteID->text(), "42") << "read from its own section";
  ASSERT_TRUE(Close());
  EXPECT_EQ(Stored("Lodging", "IndType"), "Lodging");
  EXPECT_EQ(Stored("Lodging", "SiteID"), "42");
}

TEST_F(Form1Settings, UpdateStoresTheSelectedProfileOnly) {
  TForm1& f = Show();
  f.pcTransactions->setCurrentIndex(3);
  f.rgBusinessTypeEdit->Button(4)->click();  // Hotel
  f.SiteID->setText("111");
  f.PriceID->setText("222");
  f.ClientID->setText("333");
  f.PasswordID->setText("pa55&word");
  f.KeyID->setText("k3y-value");
  f.RepURLSSL->setText("https://new.example/r");
  f.RepURL->setText("http://new.example/r");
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
      EXPECT_EQ(profile.SiteID, expected.SiteID);
      EXPECT_EQ(profile.ClientID, expected.ClientID);
      EXPECT_EQ(profile.Password.text, "");
    }
  }
  EXPECT_EQ(f.ReportUrlSsl, "https://new.example/r");
  EXPECT_EQ(f.ReportUrlPlain, "http://new.example/r");
  EXPECT_EQ(f.RequestUrl->text().toStdString(), request_url) << "changed only by the SSL/NON-SSL choice";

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
  again.rgTranBusinessType->Button(4)->click();
  EXPECT_EQ(again.SiteID->text(), "111");
  EXPECT_EQ(again.PasswordID->text(), "pa55&word");
  EXPECT_EQ(again.KeyID->text(), "k3y-value");
  EXPECT_EQ(again.ReportPass, "pa55&word");
}

TEST_F(Form1Settings, EditsNotStoredByUpdateAreLost) {
  TForm1& f = Show();
  f.SiteID->setText("999");
  f.rgBusinessTypeEdit->Button(1)->click();
  f.rgBusinessTypeEdit->Button(0)->click();
  EXPECT_EQ(f.SiteID->text(), "228226448");
  f.SiteID->setText("998");
  ASSERT_TRUE(Close());
  EXPECT_EQ(Stored("Retail", "SiteID"), "228226448");
}

TEST_F(Form1Settings, OneChangeOfBusinessTypeRunsEachSelectorOnce) {
  TForm1& f = Show();
  int next = 0;
  for (ui::RadioGroup* chosen : {f.rgTranBusinessType, f.rgBusinessType, f.rgBusinessTypeEdit}) {
    SCOPED_TRACE(chosen->objectName().toStdString());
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
  f.rgBusinessType->Button(next)->click();
  EXPECT_EQ(tran.count(), 0);
}

TEST_F(Form1Settings, AFailedSaveIsShownAndKeepsTheWindowOpen) {
  // No file can be created there, not even by root; a missing file reads as the defaults.
  environment_.settings_file = "/proc/kavron_client.INI";
  TForm1& f = Show();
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
  EXPECT_TRUE(Close());
  EXPECT_EQ(Messages(dialogs_).size(), 1u);
}

}  // namespace
}  // namespace kavron::testing
