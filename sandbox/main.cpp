// kavron_sandbox [--http HOST:PORT] [--https HOST:PORT] [--cert-dir DIR] [--idle-timeout SECONDS]
// [--version]: the local gateway on loopback. Serves until SIGINT or SIGTERM, then exits 0.
#include <pthread.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "build_constants.h"
#include "sandbox/certificate_folder.h"
#include "sandbox/listen_address.h"
#include "sandbox/sandbox_server.h"

namespace {

using namespace kavron::sandbox;

// Blocks the stop signals in this thread and in every thread started after it, so
// that only WaitForStopSignal receives them.
sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Threads inherit the mask of the thread that creates them, so this has to run before any other
  // thread starts. A blocked signal stays pending, so one that arrives during startup is kept
  // until sigwait takes it.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

void WaitForStopSignal(const sigset_t& signals) {
  int received = 0;
  // sigwait returns an error number on failure, and the loop then waits again. Which of the two
  // signals arrived makes no difference.
  while (sigwait(&signals, &received) != 0) {
  }
}

// Empty texts stand for options not given.
int Run(const std::string& http, const std::string& https, const std::string& cert_dir, const ServerOptions& options) {
  const sigset_t stop_signals = BlockStopSignals();
  // Writing to a connection the peer has closed raises SIGPIPE, which by default ends the process;
  // when ignored, the write fails with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);

  std::optional<ListenAddress> http_address;
  std::optional<ListenAddress> https_address;
  if (!http.empty()) http_address = ParseListenAddress(http);
  if (!https.empty()) https_address = ParseListenAddress(https);
  // The defaults apply only when both options are absent: with --http alone there is no HTTPS
  // listener.
  if (http.empty() && https.empty()) {  // the addresses the client's built-in settings point at
    http_address = ListenAddress{kavron::build::kSecondHost, kavron::build::kHttpPort};
    https_address = ListenAddress{kavron::build::kMainHost, kavron::build::kHttpsPort};
  }

  // The listeners are added before Start, and their origins are printed only after it.
  SandboxServer server(options);
  if (http_address) server.ListenHttp(*http_address);
  if (https_address) {
    // The certificate folder is prepared only for an HTTPS listener, so --http alone neither needs
    // nor creates one.
    const std::filesystem::path folder =
        cert_dir.empty() ? DefaultCertificateFolder() : std::filesystem::path(cert_dir);
    const CertificateFiles files = PrepareCertificateFolder(folder);
    if (files.generated) {
      // This notice goes to stderr, which keeps the "listening on" lines on stdout free of other
      // text for a program that reads them.
      std::cerr << "generated a CA and a server certificate; clients trust " << (folder / "ca.pem").native() << '\n';
    }
    server.ListenHttps(*https_address, {files.certificate, files.private_key});
  }
  server.Start();
  // std::endl flushes each line, so a reader at the other end of a pipe sees it while the server
  // is still running.
  for (const Listener& listener : server.Listeners()) std::cout << "listening on " << listener.Origin() << std::endl;

  WaitForStopSignal(stop_signals);
  server.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("The Kavron sandbox gateway: the transaction and reports services on loopback, for demos and tests.",
               "kavron_sandbox");
  app.set_version_flag("--version", std::string("kavron_sandbox ") + kavron::build::kVersion);
  std::string http;
  std::string https;
  std::string cert_dir;
  app.add_option("--http", http, "serve plain HTTP on HOST:PORT (loopback; port 0 picks a free port)")
      ->type_name("HOST:PORT");
  app.add_option("--https", https, "serve HTTPS on HOST:PORT (loopback; port 0 picks a free port)")
      ->type_name("HOST:PORT");
  app.add_option("--cert-dir", cert_dir,
                 "folder of server.pem and server.key; generated with ca.pem when missing "
                 "(default: $XDG_DATA_HOME/kavron/sandbox)")
      ->type_name("DIR");
  // The default is taken from ServerOptions, so the value shown in the help text and the one used
  // by the server cannot drift apart.
  int idle_timeout = static_cast<int>(ServerOptions{}.idle_timeout.count());
  app.add_option("--idle-timeout", idle_timeout,
                 "seconds a kept-alive connection may wait for its next request before the sandbox closes it")
      ->check(CLI::Range(1, 3600))
      ->type_name("SECONDS")
      ->capture_default_str();
  app.footer(std::string("With neither --http nor --https it serves where the client's built-in settings point: ") +
             kavron::build::kMainHttpsOrigin + " and " + kavron::build::kSecondHttpOrigin +
             ". Each service path also answers GET PATH?WSDL with the service's WSDL. It prints a line \"listening on "
             "ORIGIN\" for each listener and serves until SIGINT or SIGTERM.");
  // The macro returns from main when parsing ends early: for --help and --version with code 0, for
  // a bad option or an idle timeout outside 1 to 3600 with an error code. Run is then not reached.
  CLI11_PARSE(app, argc, argv);

  try {
    return Run(http, https, cert_dir, {.idle_timeout = std::chrono::seconds(idle_timeout)});
  } catch (const std::exception& error) {  // kavron::Error and the library's own
    // A bad address or any other standard exception from Run ends here as one line on stderr and
    // exit code 1.
    std::cerr << "kavron_sandbox: " << error.what() << std::endl;
    return 1;
  }
}
