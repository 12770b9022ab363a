/*
 * Lets batch imports work through the main window: they share its gateway client and its counters,
 * which StartRun sets to zero so that one run's totals don't carry over into the next.
 */
#include "app/form1_import_host.h"

#include "app/form1.h"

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

QString FormImportHost::FileFolder() const { return form_.SaveDialog.InitialDir; }

}  // namespace kavron
