#pragma once

#include <QString>

#include "batch/batch_run_host.h"

namespace kavron {

// What an import window uses of the main window: the session its runs share with every
// other import window (gateway object, response grid, log, counts), and the program's
// folder, where its open dialog starts.
class ImportWindowHost : public BatchSession {
 public:
  virtual QString ProgramFolder() const = 0;
};

}  // namespace kavron
