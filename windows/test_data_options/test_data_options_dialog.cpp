/*
 * Lays out a fixed-size dialog by hand and turns the state of its controls into a TestDataOptions.
 * GetTestDataOptions is the way in: it builds the dialog, runs it through ui::Dialogs and reads
 * Options() after a Yes. The constructor places the controls from top to bottom and works out the
 * width last, since that depends on the sizes of the message, the entries and the buttons.
 */
#include "windows/test_data_options/test_data_options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "ui/dialogs.h"

namespace kavron {
namespace {

constexpr const char* kCaption = "Generate Test Data";
constexpr const char* kMessage = "Generate Test Data for Importing\r\nDEFAULT is Comma Delimited";
constexpr int kHeight = 250;
constexpr int kLeft = 8;
constexpr int kBoxWidth = 180;
constexpr int kBoxHeight = 20;
constexpr int kEntryHeight = 22;
constexpr int kOtherDelimiterWidth = 22;
constexpr int kNoTransWidth = 44;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;

// The parent goes last, after the other arguments, as Qt's widget constructors expect.
template <typename Control, typename... Args>
Control* Named(QWidget* parent, const char* name, Args&&... args) {
  auto* control = new Control(std::forward<Args>(args)..., parent);
  control->setObjectName(name);
  return control;
}

}  // namespace

TestDataOptionsDialog::TestDataOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("TestDataOptionsDialog");
  setWindowTitle(kCaption);

  lblIcon = Named<QLabel>(this, "lblIcon");
  lblIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize));
  lblIcon->setGeometry(kMargin, kMargin, kIconSize, kIconSize);
  // The label gets plain line feeds in place of the CR LF pairs in kMessage.
  lblMessage = Named<QLabel>(this, "lblMessage", QString(kMessage).replace("\r\n", "\n"));
  // The message starts right of the icon with a margin on both sides of it: 2 * 12 + 32 = 56.
  const int message_left = 2 * kMargin + kIconSize;
  lblMessage->setGeometry(QRect(QPoint(message_left, kMargin), lblMessage->sizeHint()));

  cbkTab = Named<QCheckBox>(this, "cbkTab", "Tab Delimited");
  cbkTab->setGeometry(kLeft, 111, kBoxWidth, kBoxHeight);
  cbkOther = Named<QCheckBox>(this, "cbkOther", "Other Delimited");
  cbkOther->setGeometry(kLeft, 131, kBoxWidth, kBoxHeight);
  cbkQuoted = Named<QCheckBox>(this, "cbkQuoted", "Quoted Fields");
  cbkQuoted->setGeometry(kLeft, 151, kBoxWidth, kBoxHeight);
  lblNoTrans = Named<QLabel>(this, "lblNoTrans", "No Trans");
  lblNoTrans->setGeometry(kLeft, 171, lblNoTrans->sizeHint().width(), kEntryHeight);

  edtOtherDelimiter = Named<QLineEdit>(this, "edtOtherDelimiter");
  edtOtherDelimiter->setMaxLength(1);
  // Reads the width given to cbkOther above, so it must follow that setGeometry: 180 + 10 puts the
  // entry at 190.
  edtOtherDelimiter->setGeometry(cbkOther->width() + 10, 131, kOtherDelimiterWidth, kEntryHeight);
  // Hidden to match the unticked box, because toggled is emitted on a change and not for the
  // starting state.
  edtOtherDelimiter->hide();
  connect(cbkOther, &QCheckBox::toggled, edtOtherDelimiter, &QWidget::setVisible);

  edtNoTrans = Named<QLineEdit>(this, "edtNoTrans", "15");
  edtNoTrans->setGeometry(lblNoTrans->width() + 16, 171, kNoTransWidth, kEntryHeight);

  auto* buttons = Named<QDialogButtonBox>(this, "buttons", QDialogButtonBox::Yes | QDialogButtonBox::No);
  btnYes = buttons->button(QDialogButtonBox::Yes);
  btnYes->setObjectName("btnYes");
  btnYes->setDefault(true);
  btnNo = buttons->button(QDialogButtonBox::No);
  btnNo->setObjectName("btnNo");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // As wide as the widest of the message, the controls and the buttons, with margins.
  const QSize buttons_size = buttons->sizeHint();
  // The entry at 190 with width 22 has its right edge at 211, so the dialog is at least 211 + 12 =
  // 223 wide.
  const int width = std::max({lblMessage->geometry().right(), edtOtherDelimiter->geometry().right(),
                              edtNoTrans->geometry().right(), buttons_size.width()}) +
                    kMargin;
  // Centred across the width, with the bottom edge one margin above the dialog's.
  buttons->setGeometry((width - buttons_size.width()) / 2, kHeight - kMargin - buttons_size.height(),
                       buttons_size.width(), buttons_size.height());
  setFixedSize(width, kHeight);

  // Follows the order on screen, with the delimiter entry right after the box that shows it. Focus
  // still starts on Yes, so Enter accepts the defaults at once.
  setTabOrder(cbkTab, cbkOther);
  setTabOrder(cbkOther, edtOtherDelimiter);
  setTabOrder(edtOtherDelimiter, cbkQuoted);
  setTabOrder(cbkQuoted, edtNoTrans);
  setTabOrder(edtNoTrans, btnYes);
  setTabOrder(btnYes, btnNo);
  btnYes->setFocus();
}

// When both delimiter boxes are ticked, Tab wins and the other entry is ignored. With neither
// ticked, the delimiter keeps the default of TestDataOptions.
TestDataOptions TestDataOptionsDialog::Options() const {
  TestDataOptions options;
  if (cbkTab->isChecked()) {
    options.delimiter = TestDataOptions::Delimiter::kTab;
  } else if (cbkOther->isChecked()) {
    options.delimiter = TestDataOptions::Delimiter::kOther;
    // May be empty if nothing was typed. The text is converted to UTF-8, so one non-ASCII
    // character takes more than one byte.
    options.other_delimiter = edtOtherDelimiter->text().toStdString();
  }
  options.quoted_fields = cbkQuoted->isChecked();
  // Passed on as typed, with no check here that it is a number.
  options.record_count = edtNoTrans->text().toStdString();
  return options;
}

std::optional<TestDataOptions> GetTestDataOptions(QWidget* parent) {
  TestDataOptionsDialog dialog(parent);
  if (!ui::Dialogs::Current().Run(dialog)) return std::nullopt;
  // The options are copied out of the controls before the local dialog is destroyed.
  return dialog.Options();
}

}  // namespace kavron
