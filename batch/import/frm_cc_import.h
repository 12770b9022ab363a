#pragma once

#include <QMainWindow>

namespace kavron {

// The batch import window: created hidden at start-up, opened from the main
// window's "&Delimited Format" item.
class TfrmccImport : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmccImport(QWidget* parent = nullptr);
};

}  // namespace kavron
