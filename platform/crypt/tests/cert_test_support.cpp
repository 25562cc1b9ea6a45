#include "platform/crypt/tests/cert_test_support.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace cert_test {

namespace {

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

}  // namespace

int Run(const std::string& command, std::string* output) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
  const int status = pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveOpenssl() {
  static const bool have = Run("openssl version") == 0;
  return have;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

std::string MakeTempFolder(const std::string& name) {
  static std::atomic<int> counter{0};
  const char* base = getenv("TEST_TMPDIR");
  if (!base || !*base) base = getenv("TMPDIR");
  if (!base || !*base) base = "/tmp";
  std::string folder = std::string(base) + "/" + name + "." + std::to_string(getpid()) + "." +
                       std::to_string(counter++);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

Cert MakeCert(const std::string& folder, const std::string& name, const Options& options) {
  Cert cert;
  cert.pem = folder + "/" + name + ".pem";
  cert.key_pem = options.key.empty() ? folder + "/" + name + ".key.pem" : options.key;
  const std::string subject = options.subject.empty() ? "/CN=" + options.cn : options.subject;
  std::string command;
  if (options.key.empty()) {
    command =
        "openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:" + std::to_string(options.bits) +
        " -out " + Quote(cert.key_pem);
    if (Run(command) != 0) return cert;
  }
  command = "openssl req -x509 -new -key " + Quote(cert.key_pem) + " -subj " + Quote(subject) +
            " -out " + Quote(cert.pem);
  command += " -days " + std::to_string(options.days);
  if (!options.serial.empty()) command += " -set_serial " + options.serial;
  if (!options.key_usage.empty()) command += " -addext " + Quote("keyUsage=" + options.key_usage);
  if (!options.extra_ext.empty()) command += " -addext " + Quote(options.extra_ext);
  // No basicConstraints or key identifiers beyond openssl's defaults.
  if (Run(command) != 0) return cert;
  // The PEM file's body is the certificate's DER in base64, the bytes openssl
  // x509 would write again; openssl takes some 40 ms a start to load its
  // decoders, coreutils' base64 a few.
  const std::string der = folder + "/" + name + ".der";
  if (Run("sed '/^-----/d' " + Quote(cert.pem) + " | base64 -d > " + Quote(der)) != 0) return cert;
  cert.der = ReadFile(der);
  cert.ok = !cert.der.empty();
  return cert;
}

bool MakePkcs12(const Cert& cert, const std::string& out, const std::string& passphrase) {
  return Run("openssl pkcs12 -export -in " + Quote(cert.pem) + " -inkey " + Quote(cert.key_pem) +
             " -out " + Quote(out) + " -passout " + Quote("pass:" + passphrase)) == 0;
}

}  // namespace cert_test
