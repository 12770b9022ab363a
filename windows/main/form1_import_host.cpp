/*
 * Lets an import run use the main window's gateway, counters and folders, which stay with the
 * form. StartRun zeroes the counts, the run raises them through this host and its transaction
 * host, and Counts returns a copy of their present values.
 */
#include "windows/main/form1_import_host.h"

#include "windows/main/form1.h"

namespace kavron {

GatewayClient& FormImportHost::Gateway() { return form_.Gateway(); }

BatchCounts FormImportHost::Counts() const {
  return {.accepted = form_.AcceptedCount,
          .declined = form_.DeclinedCount,
          .invalid_charge_types = form_.InvalidChargeTypeCount};
}

void FormImportHost::StartRun() {
  form_.HideResponseGrid();  // ReplyCount to 0, the grid reset by the next reply
  form_.AcceptedCount = 0;
  form_.DeclinedCount = 0;
  form_.InvalidChargeTypeCount = 0;
}

void FormImportHost::RaiseInvalidChargeTypeCount() { ++form_.InvalidChargeTypeCount; }

ReportAccess FormImportHost::Reports() {
  form_.CopyReportCredentials();
  ReportAccess access;
  access.inputs.user_name = form_.ReportUser;
  access.inputs.password = form_.ReportPass;
  access.inputs.site_id = form_.ReportSite;
  // The address is the stored ReportUrlSsl, not the RequestUrl edit, so the SSL or NON-SSL choice
  // of the Reports tab has no effect here.
  access.options = ReportCallOptions(transaction_host_.Connection(), form_.ReportUrlSsl);
  return access;
}

JournalPlace FormImportHost::Journals() const {
  return {.folder = form_.Environment().journal_folder, .key_folder = form_.Environment().key_folder};
}

QString FormImportHost::FileFolder() const { return form_.SaveDialog.InitialDir; }

}  // namespace kavron
