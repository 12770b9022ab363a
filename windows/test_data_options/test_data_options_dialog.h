#pragma once

#include <QDialog>
#include <optional>

#include "batch/test_data.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kavron {

// The options dialog of the test data generator: an information message with Yes and
// No, and below it the delimiter and quoting boxes and the record count. The
// other-delimiter entry shows only while "Other Delimited" is ticked.
class TestDataOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TestDataOptionsDialog(QWidget* parent = nullptr);

  // The options as the controls stand: TAB when "Tab Delimited" is ticked, else the
  // other delimiter when "Other Delimited" is, else the comma.
  TestDataOptions Options() const;

  QLabel* lblIcon;
  QLabel* lblMessage;
  QCheckBox* cbkTab;
  QCheckBox* cbkOther;
  QCheckBox* cbkQuoted;
  QLabel* lblNoTrans;
  QLineEdit* edtOtherDelimiter;
  QLineEdit* edtNoTrans;
  QPushButton* btnYes;
  QPushButton* btnNo;
};

// Asks for the options of a test data file (through ui::Dialogs); nothing when the
// operator answers anything but Yes.
std::optional<TestDataOptions> GetTestDataOptions(QWidget* parent);

}  // namespace kavron
