// The main window's search criteria of the Search Transactions report.
#include <QLineEdit>
#include <QListWidget>
#include <vector>

#include "core/search_document.h"
#include "ui/combo_box.h"
#include "windows/main/control_text.h"
#include "windows/main/form1.h"

namespace kavron {

// An empty value adds nothing. Otherwise the result of SearchValue is written back to the edit
// first, because the criterion is built from the edit's text.
void TForm1::btnAddSearchXMLClick() {
  if (edtSearchData->text().isEmpty()) return;
  edtSearchData->setText(QString::fromStdString(SearchValue(Text(edtSearchData))));
  lbSearchXML->addItem(QString::fromStdString(SearchCriterion(Text(cbSearchFields), Text(edtSearchData))));
  edtSearchData->clear();
}

void TForm1::btnClearClick() { lbSearchXML->clear(); }

// Passes the criteria in the order they were added. With an empty list the document is still
// built, from the transaction type alone.
std::string TForm1::SearchXml() const {
  std::vector<std::string> criteria;
  criteria.reserve(static_cast<std::size_t>(lbSearchXML->count()));
  for (int i = 0; i < lbSearchXML->count(); ++i) criteria.push_back(lbSearchXML->item(i)->text().toStdString());
  return SearchDocument(criteria, Text(cbTranType));
}

}  // namespace kavron
