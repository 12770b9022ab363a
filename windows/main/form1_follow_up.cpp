// The main window's follow-up actions on a transaction listed in the result grid, and
// the drill-down from a batch of the batch history into its transactions.
#include <QLineEdit>

#include "core/follow_up_action.h"
#include "ui/dialogs.h"
#include "ui/radio_group.h"
#include "ui/string_grid.h"
#include "windows/main/control_text.h"
#include "windows/main/form1.h"

namespace kavron {

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void TForm1::mnuVoidClick() { RunFollowUpAction(kGateIdTypes[kVoidType]); }
void TForm1::mnuCreditClick() { RunFollowUpAction(kGateIdTypes[kCreditType]); }
void TForm1::mnuForceClick() { RunFollowUpAction(kGateIdTypes[kForceType]); }
void TForm1::mnuReversalClick() { RunFollowUpAction(kGateIdTypes[kReversalType]); }

int TForm1::OperatorSelectedRow() {
  for (const int row : ResultGrid->SelectedRows()) {
    if (row == SelectedRow) return row;
  }
  return 0;
}

// The action reads the row the operator selected (the header row when none is, which
// no action takes), asks with the values it read, and sends those.
void TForm1::RunFollowUpAction(const GateIdType& action) {
  const int row = OperatorSelectedRow();
  if (!IsApproved(ResultGrid->Cell(action.approval_column, row))) {
    ui::Dialogs::Current().Message(this, ui::Dialogs::Icon::Information, QStringLiteral("Information"),
                                   Q(action.refusal));
    return;
  }
  std::string gate_id = ResultGrid->Cell(0, row);
  std::string amount = ResultGrid->Cell(AmountColumn, row);
  TransactionsTabCard card{Text(TrackData), Text(CardNumber), Text(txtCVV2)};
  if (!ui::Dialogs::Current().YesNo(this, ui::Dialogs::Icon::Warning, Q(action.name),
                                    Q(FollowUpQuestion(action, gate_id, amount)), ui::Dialogs::Default::No)) {
    return;
  }
  process_Transaction(FollowUpInputs(action, std::move(gate_id), std::move(amount), std::move(card)));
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
