/*
 * Builds a small modal-style form that shows a reason, takes one masked value and hands it back
 * through Value() once the dialog is accepted.
 */
#include "windows/main/secret_prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/control_builders.h"

namespace kavron {

SecretPrompt::SecretPrompt(const QString& reason, const QString& caption, QWidget* parent) : QDialog(parent) {
  setObjectName("SecretPrompt");
  setWindowTitle(caption);
  lblReason = ui::Named<QLabel>(
      "lblReason", reason + QStringLiteral("\n\nType it again to send the request with it. It is kept as \"Update\" "
                                           "keeps it, and saved protected when the window closes."));
  lblReason->setWordWrap(true);
  // Plain text keeps Qt from reading any markup characters in the reason as formatting.
  lblReason->setTextFormat(Qt::PlainText);
  edtSecret = ui::MaskedEdit("edtSecret");
  Buttons = ui::Named<QDialogButtonBox>("Buttons", QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* ok = Buttons->button(QDialogButtonBox::Ok);
  ok->setEnabled(false);
  // Any character counts, a space included; clearing the entry disables OK again.
  connect(edtSecret, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* field = new QFormLayout;
  // The ampersand makes the caption's first letter its shortcut, so "Password" answers to Alt+P,
  // and the buddy sends the focus to the entry.
  auto* label = new QLabel("&" + caption);
  label->setBuddy(edtSecret);
  field->addRow(label, edtSecret);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblReason);
  layout->addLayout(field);
  layout->addWidget(Buttons);
  setMinimumWidth(420);
}

// Returns the text exactly as typed, without trimming.
QString SecretPrompt::Value() const { return edtSecret->text(); }

}  // namespace kavron
