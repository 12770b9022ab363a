#pragma once

namespace kavron::cli {

// The program's exit status. When a run has several outcomes, the highest counts; a
// batch run that a stop signal cancelled ends with 128 plus the signal's number, as a
// shell says, whatever its records gave (cli/interrupt.h).
enum ExitCode : int {
  kAllApproved = 0,     // every reply approved (or a report came, a file written)
  kSomeDeclined = 1,    // at least one reply declined
  kErrorAnswer = 2,     // the gateway answered with an error ("Transaction Error: ...")
  kExchangeFailed = 3,  // a transport failure, a SOAP fault, a reply that holds no answer or report
  kBadUsage = 64,       // the command line, a file it names or a value it needs is unusable
  kHungUp = 129,        // a batch run cancelled by SIGHUP
  kInterrupted = 130,   // ... by Ctrl-C (SIGINT)
  kTerminated = 143,    // ... by SIGTERM
};

}  // namespace kavron::cli
