#pragma once

#include <QStatusBar>
#include <QString>
#include <initializer_list>
#include <vector>

class QLabel;

namespace kavron::ui {

// A status bar of panels side by side from the left, each of a fixed width (widened to
// its initial text when that needs more) with a text of its own.
class StatusBar : public QStatusBar {
  Q_OBJECT

 public:
  struct Panel {
    QString text;
    int width = 50;
    Qt::Alignment alignment = Qt::AlignLeft;
  };

  explicit StatusBar(std::initializer_list<Panel> panels, QWidget* parent = nullptr);

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  // Panels are counted from 0.
  QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text);

 private:
  std::vector<QLabel*> panels_;
};

}  // namespace kavron::ui
