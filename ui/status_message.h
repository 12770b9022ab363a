#pragma once

#include <QLabel>
#include <QString>

namespace kavron::ui {

// A status bar's message of how the last piece of work ended: one line, cut with "…"
// where the bar has less room than it needs (the whole text is its hint), so that it
// never widens the window or pushes the bar's other panels out of sight.
class StatusMessage : public QLabel {
  Q_OBJECT

 public:
  explicit StatusMessage(QWidget* parent = nullptr);

  // The whole message, as given to Show.
  QString Message() const { return message_; }
  void Show(const QString& message);

  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();

  QString message_;
};

}  // namespace kavron::ui
