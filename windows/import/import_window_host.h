#pragma once

#include <QString>

#include "batch/batch_run_host.h"

namespace kavron {

// What an import window uses of the main window: the session its runs share with every
// other import window (gateway object, response grid, log, counts), and the folder its
// open dialog starts in.
class ImportWindowHost : public BatchSession {
 public:
  // Where the main window's save dialog is: the user's documents folder, or the folder
  // of the batch file it saved last.
  virtual QString FileFolder() const = 0;
};

}  // namespace kavron
