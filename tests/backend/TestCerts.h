#pragma once
// Certificates for TLS tests, made at run time with the `openssl` command in a fresh temporary
// folder (removed again by the destructor): a test CA, a server certificate for localhost and
// 127.0.0.1 signed by it, a client certificate signed by it, and a second, unrelated CA with a
// client certificate of its own. Nothing here is ever written outside that folder.
#include <filesystem>
#include <string>

namespace rh::backend::testing {

struct PemPair {
  std::string certificate;  // PEM certificate
  std::string key;          // PEM private key
  std::filesystem::path certificateFile, keyFile;
};

class TestCerts {
 public:
  TestCerts();
  ~TestCerts();
  TestCerts(const TestCerts&) = delete;
  TestCerts& operator=(const TestCerts&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }  // what failed, with openssl's output

  std::filesystem::path dir;
  std::string ca;       // PEM of the test CA
  std::filesystem::path caFile;
  PemPair server;       // CN=localhost, SAN DNS:localhost, IP:127.0.0.1; signed by the CA
  PemPair client;       // CN=railhaul-test-client; signed by the CA
  std::string otherCa;  // PEM of an unrelated CA
  std::filesystem::path otherCaFile;
  PemPair otherClient;  // a client certificate signed by the unrelated CA

 private:
  bool run(const std::string& args);
  std::string error_;
};

}  // namespace rh::backend::testing
