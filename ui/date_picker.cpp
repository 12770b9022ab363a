/*
 * Shows the date of initial and keeps its time apart.
 */
#include "ui/date_picker.h"

namespace kavron::ui {

DatePicker::DatePicker(const QDateTime& initial, QWidget* parent)
    : QDateEdit(initial.date(), parent), time_of_day_(initial.time()) {
  setCalendarPopup(true);
}

}  // namespace kavron::ui
