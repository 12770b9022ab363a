#pragma once

namespace kavron::cli {

// The program's exit status. When a run has several outcomes, the highest counts; a
// batch run that Ctrl-C cancelled ends with kInterrupted whatever its records gave.
enum ExitCode : int {
  kAllApproved = 0,     // every reply approved (or a report came, a file written)
  kSomeDeclined = 1,    // at least one reply declined
  kErrorAnswer = 2,     // the gateway answered with an error ("Transaction Error: ...")
  kExchangeFailed = 3,  // a transport failure, a SOAP fault, a reply that holds no answer or report
  kBadUsage = 64,       // the command line, a file it names or a value it needs is unusable
  kInterrupted = 130,   // a batch run cancelled by Ctrl-C (128 plus SIGINT, as a shell says)
};

}  // namespace kavron::cli
