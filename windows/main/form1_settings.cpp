// The main window's side of the settings file and the business profiles.
#include <QCheckBox>
#include <QLineEdit>
#include <utility>

#include "platform/data_protection.h"
#include "platform/error.h"
#include "ui/dialogs.h"
#include "ui/radio_group.h"
#include "ui/string_grid.h"
#include "windows/main/control_text.h"
#include "windows/main/form1.h"
#include "windows/main/secret_prompt.h"

namespace kavron {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// When the file cannot be read, the window shows the defaults and the error goes on to the caller.
// settings_loaded_ then stays as it was, and FormClose checks it before writing.
void TForm1::LoadSettingsIntoWindow() {
  Settings settings;
  try {
    DataProtection protection(environment_.key_folder);
    settings = LoadSettings(environment_.settings_file, protection);
  } catch (const Error&) {
    ApplySettings(DefaultSettings());
    throw;
  }
  settings_loaded_ = true;
  ApplySettings(settings);
}

void TForm1::ApplySettings(const Settings& settings) {
  const GeneralSettings& general = settings.general;
  ReportUrlSsl = general.ReportUrlSsl;
  ReportUrlPlain = general.ReportUrl;
  cbkAllowDuplicates->setChecked(general.AllowDuplicates);  // cbSaleDuplicates follows
  cbkShowReqXML->setChecked(general.ShowRequestXml);
  cbkLogRequestXML->setChecked(general.LogRequestXml);
  cbUseHTTPRIO->setChecked(general.UseHttpRio);
  cbUseKavronDLL->setChecked(general.UseKavronDll);
  // The profiles must be in place before ShowProfile reads the first one. Index 0 is also the item
  // both tabs' selectors are built with.
  BusinessProfiles = settings.profiles;
  ShowProfile(0);
  Domain->setText(Q(general.ServerName));
  ProductID->setText(Q(general.Product));
  VersionID->setText(Q(general.Version));
  RepURL->setText(Q(general.ReportUrl));
  RepURLSSL->setText(Q(general.ReportUrlSsl));
  TransUrl->setText(Q(general.TransUrlSsl));
  CaBundle->setText(Q(general.CaBundle));  // applies the transport when it changes
  // Stores the new timeout and compares the old one. If it goes from 30 to 60 and the bundle stays
  // the same, the edit reports no change, so the transport has to be applied here. If both change,
  // this second call replaces the first, which still used the old timeout.
  if (std::exchange(receive_timeout_, general.ReceiveTimeout) != general.ReceiveTimeout) CaBundleChange();
  RequestUrl->setText(Q(general.ReportUrlSsl));
  ApplyWindowLayout(settings.layout);
}

// Most values come from the edits as they stand, but the profiles come from BusinessProfiles. A
// site, price or client typed without pressing Update is therefore not saved.
void TForm1::FormClose() {
  // Settings that were never read (the window not shown, or the file unreadable)
  // are not written over the file.
  if (!settings_loaded_) return;
  Settings settings;
  GeneralSettings& general = settings.general;
  general.ServerName = Text(Domain);
  general.Product = Text(ProductID);
  general.Version = Text(VersionID);
  general.ReportUrlSsl = Text(RepURLSSL);
  general.ReportUrl = Text(RepURL);
  general.TransUrlSsl = Text(TransUrl);
  general.AllowDuplicates = cbkAllowDuplicates->isChecked();
  general.ShowRequestXml = cbkShowReqXML->isChecked();
  general.LogRequestXml = cbkLogRequestXML->isChecked();
  general.UseHttpRio = cbUseHTTPRIO->isChecked();
  general.UseKavronDll = cbUseKavronDLL->isChecked();
  general.CaBundle = Text(CaBundle);
  settings.profiles = BusinessProfiles;
  settings.layout = CurrentWindowLayout();
  DataProtection protection(environment_.key_folder);
  SaveSettings(environment_.settings_file, settings, protection);
}

// Copies the edits into the selected profile in memory; the file is written by FormClose. The two
// report addresses are not part of a profile. RequestUrl keeps its text until rgReportURL is
// clicked.
void TForm1::btnUpdateClick() {
  BusinessProfile& profile = BusinessProfiles.at(static_cast<std::size_t>(rgBusinessTypeEdit->ItemIndex()));
  profile.SiteID = Text(SiteID);
  profile.PriceID = Text(PriceID);
  profile.KeyID.Store(Text(KeyID));
  profile.ClientID = Text(ClientID);
  profile.Password.Store(Text(PasswordID));
  ReportUrlSsl = Text(RepURLSSL);
  ReportUrlPlain = Text(RepURL);
}

// The grids belong to the profile used until now, so both are cleared before another is shown.
// rgBusinessTypeEditClick leaves them alone.
void TForm1::rgBusinessTypeClick() {
  const int i = rgBusinessType->ItemIndex();
  HideResponseGrid();
  HideAndEmptyResultGrid();
  SetOtherSelectors(rgBusinessType, i);
  ShowProfile(i);
  repaint();
}

void TForm1::rgBusinessTypeEditClick() {
  const int i = rgBusinessTypeEdit->ItemIndex();
  SetOtherSelectors(rgBusinessTypeEdit, i);
  ShowProfile(i);
  repaint();
}

// Hands over the bundle and the timeout together, so it has to be called when either changes.
void TForm1::CaBundleChange() {
  gateway_.ApplyTransport({.ca_bundle = Text(CaBundle),
                           .loopback_ca_bundle = environment_.sandbox_ca_file.native(),
                           .receive_timeout = receive_timeout_});
}

std::vector<QLineEdit*> TForm1::SettingEdits() const {
  return {Domain,    ClientID, SiteID,   PriceID,  PasswordID, VersionID,      ProductID,      KeyID,
          RepURLSSL, RepURL,   TransUrl, CaBundle, RequestUrl, ReportUserName, ReportPassword, ReportSiteID};
}

// Gives the other selectors the index of the one clicked: item 2 in rgBusinessType selects item 2
// in rgBusinessTypeEdit and rgTranBusinessType, and leaves rgBusinessType itself alone.
void TForm1::SetOtherSelectors(const ui::RadioGroup* own, int index) {
  for (ui::RadioGroup* selector : {rgBusinessTypeEdit, rgBusinessType, rgTranBusinessType}) {
    if (selector != own) selector->SetItemIndex(index);
  }
}

// The index must be that of an existing profile. A selector with nothing selected, at -1, would
// become a huge number in the cast and at() would throw.
void TForm1::ShowProfile(int index) {
  const BusinessProfile& profile = BusinessProfiles.at(static_cast<std::size_t>(index));
  SiteID->setText(Q(profile.SiteID));
  PriceID->setText(Q(profile.PriceID));
  KeyID->setText(Q(profile.KeyID.text));
  ClientID->setText(Q(profile.ClientID));
  PasswordID->setText(Q(profile.Password.text));  // the Reports tab's display edits follow
  // Last, because it reads the edits filled above.
  CopyReportCredentials();
}

void TForm1::AskForUnreadableSecrets(bool key_sent) {
  const auto index = static_cast<std::size_t>(rgBusinessTypeEdit->ItemIndex());
  BusinessProfile& profile = BusinessProfiles.at(index);
  const struct {
    std::string_view setting;
    const char* caption;
    // A reference, so Store below changes the profile itself and FormClose saves the new secret.
    SecretText& secret;
    QLineEdit* edit;
    bool sent;
  } secrets[] = {{kPasswordSetting, "Password", profile.Password, PasswordID, true},
                 {kKeySetting, "KEY", profile.KeyID, KeyID, key_sent}};
  for (const auto& s : secrets) {
    // Asks only for a secret that will be sent, could not be read and has nothing in its edit.
    // With key_sent false the KEY is passed over; text already typed is used without a question.
    if (!s.sent || !s.secret.IsUnreadable() || !s.edit->text().isEmpty()) continue;
    const std::string reason = UnreadableSecretMessage(index, s.setting, s.secret);
    SecretPrompt prompt(Q(reason), QString::fromLatin1(s.caption), this);
    // A cancelled prompt and an empty answer both end the call before it is sent. A password
    // already given in this loop stays stored if the KEY is then refused.
    if (!ui::Dialogs::Current().Run(prompt) || prompt.Value().isEmpty()) {
      throw Error(reason + "\r\n\r\nNothing was sent.", {}, Delivery::kNothingSent);
    }
    // The edit is filled first because Store takes its text from there.
    s.edit->setText(prompt.Value());
    s.secret.Store(Text(s.edit));
    if (s.edit == PasswordID) ReportPassword->setText(prompt.Value());
  }
}

// Reads the configuration tab's edits, so it must follow AskForUnreadableSecrets where a password
// may be typed again.
void TForm1::CopyReportCredentials() {
  ReportUser = Text(ClientID);
  ReportPass = Text(PasswordID);
  ReportSite = Text(SiteID);
}

}  // namespace kavron
