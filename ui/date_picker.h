#pragma once

#include <QDateEdit>
#include <QDateTime>

namespace kavron::ui {

// A date picker whose value carries a time of day besides the date shown: the time
// of its first value, which every date set or picked afterwards keeps.
class DatePicker : public QDateEdit {
  Q_OBJECT

 public:
  explicit DatePicker(const QDateTime& initial, QWidget* parent = nullptr);

  QDateTime DateTime() const { return QDateTime(date(), time_of_day_); }

 private:
  QTime time_of_day_;
};

}  // namespace kavron::ui
