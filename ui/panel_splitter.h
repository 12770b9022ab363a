#pragma once

#include <QSplitter>
#include <vector>

namespace kavron::ui {

// A window's panels one above the other, the borders between them dragged by the
// operator. Each panel keeps a height of its own (its start height until the operator
// drags a border next to it); of the panels shown, the first of the fill order takes
// the height the others leave, also as the window is resized. A panel hidden gives its
// height to that one, and shown again it comes back at its own height. While no panel
// of the fill order is shown, the others keep their heights and the space below them
// stays blank, so that nothing moves under the operator's pointer when a panel comes.
class PanelSplitter : public QSplitter {
  Q_OBJECT

 public:
  explicit PanelSplitter(QWidget* parent = nullptr);

  // Adds panel below the others, height pixels high.
  void AddPanel(QWidget* panel, int height);
  // The panels that take the free height, in the order they do while shown: panels
  // added before.
  void SetFillOrder(std::vector<QWidget*> panels);

  // The height panel keeps while another takes the free height.
  int PanelHeight(const QWidget* panel) const;
  void SetPanelHeight(const QWidget* panel, int height);

  // The panel that takes the free height now: the first of the fill order shown, or
  // nullptr when none is (the blank space below the panels then takes it).
  QWidget* FillingPanel() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Kept {
    QWidget* panel;
    int height;
  };

  Kept* Find(const QWidget* panel);
  const Kept* Find(const QWidget* panel) const;
  // Gives every panel shown its own height and the filling one the rest.
  void Distribute();
  // After a drag: the panels shown keep the heights the operator gave them.
  void KeepDraggedHeights();

  std::vector<Kept> kept_;
  std::vector<QWidget*> fill_order_;
  QWidget* blank_;  // below the panels; shown while no panel of the fill order is
};

}  // namespace kavron::ui
