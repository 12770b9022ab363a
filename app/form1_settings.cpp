// The main window's side of the settings file and the business profiles.
#include <QCheckBox>
#include <QLineEdit>

#include "app/form1.h"
#include "platform/data_protection.h"
#include "platform/error.h"
#include "ui/radio_group.h"
#include "ui/string_grid.h"

namespace kavron {
namespace {

// Q and S convert between the settings' UTF-8 strings and the controls' text.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

void TForm1::LoadSettingsIntoWindow() {
  Settings settings;
  try {
    DataProtection protection(environment_.key_folder);
    settings = LoadSettings(environment_.settings_file, protection);
  } catch (const Error&) {
    // The defaults give the window profiles to index and fields to show before the error travels
    // on to the caller. settings_loaded_ stays false on this path.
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
  // Must precede ShowProfile, which looks its profile up in BusinessProfiles. Index 0 is the item
  // the selectors were built with.
  BusinessProfiles = settings.profiles;
  ShowProfile(0);
  Domain->setText(Q(general.ServerName));
  ProductID->setText(Q(general.Product));
  VersionID->setText(Q(general.Version));
  RepURL->setText(Q(general.ReportUrl));
  RepURLSSL->setText(Q(general.ReportUrlSsl));
  TransUrl->setText(Q(general.TransUrlSsl));
  CaBundle->setText(Q(general.CaBundle));
  RequestUrl->setText(Q(general.ReportUrlSsl));
}

void TForm1::FormClose() {
  // Settings that were never read (the window not shown, or the file unreadable)
  // are not written over the file.
  if (!settings_loaded_) return;
  Settings settings;
  // A reference into settings, so filling it fills the object that is saved below.
  GeneralSettings& general = settings.general;
  general.ServerName = S(Domain);
  general.Product = S(ProductID);
  general.Version = S(VersionID);
  general.ReportUrlSsl = S(RepURLSSL);
  general.ReportUrl = S(RepURL);
  general.TransUrlSsl = S(TransUrl);
  general.AllowDuplicates = cbkAllowDuplicates->isChecked();
  general.ShowRequestXml = cbkShowReqXML->isChecked();
  general.LogRequestXml = cbkLogRequestXML->isChecked();
  general.UseHttpRio = cbUseHTTPRIO->isChecked();
  general.UseKavronDll = cbUseKavronDLL->isChecked();
  general.CaBundle = S(CaBundle);
  // The profiles come from memory, not from the edits: a site ID typed without pressing Update is
  // not saved, whereas the general fields above are saved as they stand.
  settings.profiles = BusinessProfiles;
  DataProtection protection(environment_.key_folder);
  SaveSettings(environment_.settings_file, settings, protection);
}

// Copies the edits into the selected type's profile, in memory only; FormClose writes the file.
// The cast turns an index of -1 into a huge number, which at() rejects with an exception.
void TForm1::btnUpdateClick() {
  BusinessProfile& profile = BusinessProfiles.at(static_cast<std::size_t>(rgBusinessTypeEdit->ItemIndex()));
  profile.SiteID = S(SiteID);
  profile.PriceID = S(PriceID);
  profile.KeyID.Store(S(KeyID));
  profile.ClientID = S(ClientID);
  profile.Password.Store(S(PasswordID));
  ReportUrlSsl = S(RepURLSSL);
  ReportUrlPlain = S(RepURL);
}

void TForm1::rgBusinessTypeClick() {
  const int i = rgBusinessType->ItemIndex();
  // Both grids are cleared first, so rows listed under the former type don't stay beside the new
  // profile.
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

// Brings the other two selectors to the clicked one's index: item 2 chosen on the Reports tab
// becomes item 2 on the other tabs. The caller's own selector already has it.
void TForm1::SetOtherSelectors(const ui::RadioGroup* own, int index) {
  for (ui::RadioGroup* selector : {rgBusinessTypeEdit, rgBusinessType, rgTranBusinessType}) {
    if (selector != own) selector->SetItemIndex(index);
  }
}

// Replaces the edits with the stored profile, so changes not yet taken over by Update are lost on
// a change of type.
void TForm1::ShowProfile(int index) {
  const BusinessProfile& profile = BusinessProfiles.at(static_cast<std::size_t>(index));
  SiteID->setText(Q(profile.SiteID));
  PriceID->setText(Q(profile.PriceID));
  KeyID->setText(Q(profile.KeyID.text));
  ClientID->setText(Q(profile.ClientID));
  PasswordID->setText(Q(profile.Password.text));
  // Has to come last, as it copies from the edits filled just above.
  CopyReportCredentials();
}

// Keeps two copies of the credentials in step, the visible fields of the Reports tab and the
// ReportUser, ReportPass and ReportSite strings.
void TForm1::CopyReportCredentials() {
  ReportUserName->setText(ClientID->text());
  ReportUser = S(ClientID);
  ReportPassword->setText(PasswordID->text());
  ReportPass = S(PasswordID);
  ReportSiteID->setText(SiteID->text());
  ReportSite = S(SiteID);
}

}  // namespace kavron
