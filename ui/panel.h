#pragma once

#include <QFrame>
#include <QString>

namespace kavron::ui {

// A panel whose caption is drawn centred behind its children: visible while the
// panel's own controls are hidden (a status line), covered when they are shown.
class Panel : public QFrame {
  Q_OBJECT

 public:
  explicit Panel(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

}  // namespace kavron::ui
