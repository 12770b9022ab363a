/*
 * Answers each request that HttpRequestReader finds on a connection with the whole reply in
 * slices, sleeping before each slice, the first included.
 */
#include "tests/support/network/trickling_peer.h"

#include <string_view>
#include <thread>
#include <utility>

#include "tests/support/network/recording_peer.h"

namespace kavron::testing {

TricklingPeer::TricklingPeer(std::string reply, std::size_t piece_bytes, std::chrono::milliseconds pause)
    : peer_([reply = std::move(reply), piece_bytes, pause](int fd) {
        HttpRequestReader reader(fd);
        while (reader.Next()) {
          // A reply of 10 bytes with piece_bytes 4 goes out as 4, 4 and 2, as substr() clips the
          // last. piece_bytes must be above 0, or at never moves on.
          for (std::size_t at = 0; at < reply.size(); at += piece_bytes) {
            std::this_thread::sleep_for(pause);
            if (!SendAll(fd, std::string_view(reply).substr(at, piece_bytes))) return;
          }
        }
      }) {}

}  // namespace kavron::testing
