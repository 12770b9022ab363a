#pragma once

#include <QString>

namespace kavron::ui {

// Where the save dialogs start until the operator has saved somewhere: the user's
// documents folder (XDG_DOCUMENTS_DIR, else ~/Documents), or the home folder while that
// does not exist.
QString DocumentsFolder();

}  // namespace kavron::ui
