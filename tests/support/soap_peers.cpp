/*
 * Joins name to the KAVRON_SOAP_PEERS_DIR folder without checking that the file exists.
 */
#include "tests/support/soap_peers.h"

namespace kavron::testing {

std::filesystem::path SoapPeerScript(std::string_view name) {
  return std::filesystem::path(KAVRON_SOAP_PEERS_DIR) / name;
}

}  // namespace kavron::testing
