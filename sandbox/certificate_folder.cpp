#include "sandbox/certificate_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/error.h"
#include "platform/user_folders.h"
#include "platform/write_all.h"
#include "sandbox/certificates.h"

namespace kavron::sandbox {

namespace {

namespace fs = std::filesystem;

// Creates path with the given mode and writes text; an existing file is an error.
void WriteNewFile(const fs::path& path, const std::string& text, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) throw Error("Cannot create " + path.native() + ": " + std::strerror(errno));
  if (!WriteAll(fd, text)) {
    const std::string reason = std::strerror(errno);
    ::close(fd);
    throw Error("Cannot write " + path.native() + ": " + reason);
  }
  if (::close(fd) != 0) throw Error("Cannot write " + path.native() + ": " + std::strerror(errno));
}

}  // namespace

fs::path DefaultCertificateFolder() {
  try {
    return SandboxCertificateFolder();
  } catch (const Error& error) {
    throw Error(std::string(error.what()) + "; give --cert-dir");
  }
}

CertificateFiles PrepareCertificateFolder(const fs::path& folder) {
  CertificateFiles files{folder / "server.pem", folder / "server.key", false};
  std::error_code error;
  const bool have_certificate = fs::exists(files.certificate, error);
  const bool have_key = fs::exists(files.private_key, error);
  if (have_certificate && have_key) return files;
  if (have_certificate || have_key) {
    throw Error("Found only " + (have_certificate ? files.certificate : files.private_key).native() +
                "; give both server.pem and server.key, or neither");
  }

  if (fs::create_directories(folder, error)) ::chmod(folder.c_str(), 0700);
  if (error) throw Error("Cannot create " + folder.native() + ": " + error.message());

  const PemCertificate ca = MakeCertificateAuthority("Kavron Sandbox CA");
  const PemCertificate server = MakeServerCertificate(ca, {"127.0.0.1", "::1", "localhost"});
  WriteNewFile(files.private_key, server.private_key, 0600);
  WriteNewFile(files.certificate, server.certificate, 0644);
  const fs::path ca_file = folder / kSandboxCaFileName;
  fs::remove(ca_file, error);  // a CA of an earlier certificate would not verify the new one
  WriteNewFile(ca_file, ca.certificate, 0644);
  files.generated = true;
  return files;
}

}  // namespace kavron::sandbox
