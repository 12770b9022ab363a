// The main window's batch close.
#include <QPushButton>

#include "ui/panel.h"
#include "ui/string_grid.h"
#include "windows/main/form1.h"
#include "windows/main/form1_gateway_host.h"
#include "windows/main/reenable_on_exit.h"

namespace kavron {

void TForm1::btnCloseBatchClick() {
  const ReenableOnExit enable_close_batch(btnCloseBatch);
  ResultGrid->SetPopupMenu(nullptr);
  DoCloseBatch();
}

void TForm1::DoCloseBatch() {
  StopRequested = false;
  ResultGrid->SetPopupMenu(nullptr);  // a later report request sets it again

  ResultGrid->SetVisible(false);
  Panel2->SetCaption("Waiting for requested data...");
  Panel2->repaint();
  ResultGrid->ClearCells();
  ResultGrid->clearSelection();  // the transaction selected is no longer listed
  ResultGrid->SetRowCount(2);
  ResultGrid->SetColCount(1);
  ResultGrid->SetFixedRows(1);

  CopyReportCredentials();
  ReplyCount = 1;  // the reply is the first of a fresh response grid

  FormGatewayHost host(*this, FormGatewayHost::Sends::kPassword);
  gateway_.RequestBatchClose(host);
  btnCloseBatch->setEnabled(true);
}

}  // namespace kavron
