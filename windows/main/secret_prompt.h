#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace kavron {

// Asks for a password or key again when the one the settings file holds cannot be
// unprotected: says which profile's setting, and why, and takes the value masked. OK is
// enabled once something is typed.
class SecretPrompt : public QDialog {
  Q_OBJECT

 public:
  // reason: UnreadableSecretMessage's text; caption: the setting's caption on the
  // Connection Configuration page ("Password", "KEY").
  SecretPrompt(const QString& reason, const QString& caption, QWidget* parent = nullptr);

  QString Value() const;

  QLabel* lblReason;
  QLineEdit* edtSecret;
  QDialogButtonBox* Buttons;
};

}  // namespace kavron
