#pragma once

namespace kavron::cli {

// The program's exit status. When a run has several outcomes, the highest of the
// first four counts.
enum ExitCode : int {
  kAllApproved = 0,     // every reply approved (or a report listed, a file written)
  kSomeDeclined = 1,    // at least one reply declined
  kErrorAnswer = 2,     // the gateway answered with an error ("Transaction Error: ...")
  kExchangeFailed = 3,  // a transport failure, a SOAP fault, or a reply that holds no answer
  kBadUsage = 64,       // the command line, a file it names or a value it needs is unusable
};

}  // namespace kavron::cli
