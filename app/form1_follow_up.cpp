// The main window's follow-up actions on a transaction listed in the result grid, and
// the drill-down from a batch of the batch history into its transactions.
#include <QLineEdit>

#include "app/control_text.h"
#include "app/form1.h"
#include "app/logic/follow_up_action.h"
#include "ui/dialogs.h"
#include "ui/radio_group.h"
#include "ui/string_grid.h"

namespace kavron {

void TForm1::mnuVoidClick() { RunFollowUpAction(kGateIdTypes[kVoidType]); }
void TForm1::mnuCreditClick() { RunFollowUpAction(kGateIdTypes[kCreditType]); }
void TForm1::mnuForceClick() { RunFollowUpAction(kGateIdTypes[kForceType]); }
void TForm1::mnuReversalClick() { RunFollowUpAction(kGateIdTypes[kReversalType]); }

void TForm1::RunFollowUpAction(const GateIdType& action) {
  if (!IsApproved(ResultGrid->Cell(action.approval_column, SelectedRow))) {
    ui::Dialogs::Current().Message(
        this, ui::Dialogs::Icon::Information, QStringLiteral("Information"),
        QString::fromUtf8(action.refusal.data(), static_cast<qsizetype>(action.refusal.size())));
    return;
  }
  process_Transaction(FollowUpInputs(action, ResultGrid->Cell(0, SelectedRow),
                                     ResultGrid->Cell(AmountColumn, SelectedRow),
                                     {Text(TrackData), Text(CardNumber), Text(txtCVV2)}));
  if (action.refreshes_report) btnRequestClick();
}

// The Reports tab then says what the list shows: the report Closed Batch Transactions
// and the batch in Batch ID, which Request lists again.
void TForm1::mnuGetClosedBatchTransactionsClick() {
  const QString batch = QString::fromStdString(ResultGrid->Cell(0, SelectedRow));
  rgRequestReports->SetItemIndex(kClosedBatchTransactions);
  BatchID->setText(batch);
  ReportOverride = kClosedBatchTransactions;
  btnRequestClick();
}

}  // namespace kavron
