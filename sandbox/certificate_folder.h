#pragma once

#include <filesystem>

// The folder of the sandbox's HTTPS certificate: "server.pem" (the certificate),
// "server.key" (its private key, mode 0600) and, when the sandbox made them itself,
// "ca.pem" (the CA that signed them, for clients to trust).
namespace kavron::sandbox {

struct CertificateFiles {
  std::filesystem::path certificate;
  std::filesystem::path private_key;
  bool generated = false;  // true when this call made them
};

// $XDG_DATA_HOME/kavron/sandbox, or ~/.local/share/kavron/sandbox when XDG_DATA_HOME is
// unset, empty or not absolute (SandboxCertificateFolder, where the client and kavron
// find the CA). Throws kavron::Error when neither it nor HOME is set.
std::filesystem::path DefaultCertificateFolder();

// The certificate and key in folder. When neither file exists, creates the folder (mode
// 0700) and generates a CA and a server certificate for 127.0.0.1, ::1 and localhost:
// writes ca.pem (replacing an old one), server.pem and server.key. The CA's key is not
// kept, so nothing else can be signed with it. Throws
// kavron::Error when only one of the two files exists or a file cannot be written.
CertificateFiles PrepareCertificateFolder(const std::filesystem::path& folder);

}  // namespace kavron::sandbox
