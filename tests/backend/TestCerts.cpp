/*
 * Makes keys and certificates by running shell commands in one fresh folder, then loads the PEM
 * files into strings. The constructor writes the extension files, then makes both authorities and
 * last the leaves, because signing a leaf needs its authority's key and certificate on disk. The
 * first failure stays in error_ and turns later run calls into no-ops, so one check of ok() before
 * the files are read covers the whole chain.
 */
#include "TestCerts.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace rh::backend::testing {

namespace {

std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_all(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Only our own temporary folder goes into the command line; it is quoted all the same.
std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace

bool TestCerts::run(const std::string& args) {
  if (!error_.empty()) return false;
  const auto log = dir / "openssl.log";
  // The cd lets args use bare file names. Output is appended, so the error text also shows what
  // earlier commands printed.
  std::string cmd = "cd " + quoted(dir) + " && openssl " + args + " >>" + quoted(log) + " 2>&1";
  if (std::system(cmd.c_str()) != 0) {
    error_ = "openssl " + args + " failed:\n" + read_all(log);
    return false;
  }
  return true;
}

TestCerts::TestCerts() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "rh-certs-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {
    error_ = "cannot make a temporary folder";
    // dir is still empty here, which tells the destructor that there is nothing to remove.
    return;
  }
  dir = buf.data();

  // P-256 keys: quick to make, accepted by gRPC's TLS on both sides.
  const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  write_all(dir / "server.ext",
            "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n"
            "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
  write_all(dir / "client.ext", "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=clientAuth\n");

  auto make_ca = [&](const std::string& name, const std::string& cn) {
    return run("req -x509 " + ec + " -keyout " + name + ".key -out " + name + ".pem -days 2 -subj '/CN=" + cn +
               "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
  };
  auto make_leaf = [&](const std::string& name, const std::string& cn, const std::string& ca, const std::string& ext,
                       int serial) {
    // The request carries the new key and the name; the extensions are added at signing, from the
    // ext file.
    return run("req " + ec + " -keyout " + name + ".key -out " + name + ".csr -subj '/CN=" + cn + "'") &&
           run("x509 -req -in " + name + ".csr -CA " + ca + ".pem -CAkey " + ca + ".key -set_serial " +
               std::to_string(serial) + " -days 2 -extfile " + ext + " -out " + name + ".pem");
  };
  make_ca("ca", "Railhaul Test CA");
  make_ca("other-ca", "Unrelated Test CA");
  make_leaf("server", "localhost", "ca", "server.ext", 1001);
  make_leaf("client", "railhaul-test-client", "ca", "client.ext", 1002);
  // Same CN as the client above, so the two differ by issuer and not by name.
  make_leaf("other-client", "railhaul-test-client", "other-ca", "client.ext", 1003);
  if (!ok()) return;

  auto pair = [&](const std::string& name) {
    PemPair p;
    p.certificateFile = dir / (name + ".pem");
    p.keyFile = dir / (name + ".key");
    p.certificate = read_all(p.certificateFile);
    p.key = read_all(p.keyFile);
    return p;
  };
  caFile = dir / "ca.pem";
  ca = read_all(caFile);
  otherCaFile = dir / "other-ca.pem";
  otherCa = read_all(otherCaFile);
  server = pair("server");
  client = pair("client");
  otherClient = pair("other-client");
  // read_all gives an empty string for a file it can't open, so this also catches a missing file.
  if (ca.empty() || otherCa.empty() || server.key.empty() || client.key.empty()) error_ = "openssl wrote empty files";
}

TestCerts::~TestCerts() {
  if (dir.empty()) return;
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace rh::backend::testing
