/*
 * Turns a JSON file into a ClientConfig in two stages. Load checks the shape of the JSON and keeps
 * the certificate entries as paths; ToConfig later opens those files and puts their text in the
 * result. The helpers report failure as false, Load and ToConfig log it and return an empty
 * optional, and LoadDefault and GetConfig replace that with a fallback config.
 */
#include "game/backend/ClientConfigProvider.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/outside_file.h"
#include "engine/core/paths.h"

namespace rh::backend {
namespace {

constexpr size_t kMaxPemBytes = 1 << 20;

// Missing and null text keys keep the default, but a null useSslConnection is refused. Fields read
// before a failure stay written in `out`, so the caller must drop it, as Load does.
bool read_entry(const nlohmann::json& j, ClientConfigProvider::SerializedConfig& out, std::string& problem) {
  if (!j.is_object()) {
    problem = "an entry is not an object";
    return false;
  }
  auto text = [&](const char* key, std::string& dst) {
    if (!j.contains(key) || j[key].is_null()) return true;
    if (!j[key].is_string()) {
      problem = std::string("\"") + key + "\" is not a text";
      return false;
    }
    dst = j[key].get<std::string>();
    return true;
  };
  if (!text("url", out.url) || !text("rootCertificate", out.rootCertificate) ||
      !text("certificate", out.certificate) || !text("certificateKey", out.certificateKey))
    return false;
  if (j.contains("useSslConnection")) {
    if (!j["useSslConnection"].is_boolean()) {
      problem = "\"useSslConnection\" is not true or false";
      return false;
    }
    out.useSslConnection = j["useSslConnection"].get<bool>();
  }
  return true;
}

// The size is checked before the read, so a file reported above 1048576 bytes is refused without
// being opened.
bool read_pem(const std::filesystem::path& path, std::string& out) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxPemBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return bool(in) || in.eof();
}

}  // namespace

std::optional<ClientConfigProvider> ClientConfigProvider::Load(const std::filesystem::path& file) {
  eng::outside::FileText read = eng::outside::read_file(file, eng::outside::kMaxContentBytes, "Backend config");
  if (!read.ok()) {
    eng::log_warning("Backend config {} cannot be read", file.string());
    return std::nullopt;
  }
  // The last argument turns exceptions off: bad syntax gives a discarded value, which is tested
  // below.
  auto json = nlohmann::json::parse(read.text, nullptr, false);
  std::string problem;
  ClientConfigProvider p;
  p.baseDir = file.parent_path();
  if (json.is_discarded() || !json.is_object()) {
    problem = "not a JSON object";
  } else {
    // Each read_entry condition does the reading itself and is true only on failure, when
    // `problem` is already set. The empty bodies end the chain there, so the first problem is the
    // one logged.
    if (json.contains("development") && !read_entry(json["development"], p.development, problem)) {
    } else if (json.contains("release") && !read_entry(json["release"], p.release, problem)) {
    } else if (json.contains("forceUseReleaseSetup")) {
      if (json["forceUseReleaseSetup"].is_boolean()) p.forceUseReleaseSetup = json["forceUseReleaseSetup"].get<bool>();
      else problem = "\"forceUseReleaseSetup\" is not true or false";
    }
    if (problem.empty() && !json.contains("release")) problem = "no \"release\" entry";
  }
  if (!problem.empty()) {
    eng::log_error("Backend config {} is malformed: {}", file.string(), problem);
    return std::nullopt;
  }
  return p;
}

// A malformed file ends in the default just like a missing one, since Load returns nothing for
// both.
ClientConfigProvider ClientConfigProvider::LoadDefault() {
  auto file = eng::paths::content_dir() / "backend" / "client_config.json";
  if (auto p = Load(file)) return *p;
  ClientConfigProvider p;
  p.release.url = p.development.url = kDefaultUrl;
  return p;
}

std::optional<ClientConfig> ClientConfigProvider::ToConfig(const SerializedConfig& entry) const {
  ClientConfig c;
  c.url = entry.url;
  c.useSslConnection = entry.useSslConnection;
  if (!entry.useSslConnection) return c;
  // True when exactly one of the two is named; both or neither pass.
  if (entry.certificate.empty() != entry.certificateKey.empty()) {
    eng::log_error("Backend config: a client certificate needs its key and the key its certificate");
    return std::nullopt;
  }
  auto load = [&](const std::string& name, std::string& dst, const char* what) {
    if (name.empty()) return true;
    std::filesystem::path path(name);
    // With baseDir "data/backend", "certs/root.pem" becomes "data/backend/certs/root.pem".
    if (path.is_relative()) path = baseDir / path;
    if (read_pem(path, dst)) return true;
    eng::log_error("Backend config: cannot read the {} file {}", what, path.string());
    return false;
  };
  if (!load(entry.rootCertificate, c.rootCertificate, "root certificate") ||
      !load(entry.certificate, c.certificate, "client certificate") ||
      !load(entry.certificateKey, c.certificateKey, "client key"))
    return std::nullopt;
  return c;
}

ClientConfig ClientConfigProvider::GetConfig() {
  if (auto c = ToConfig(release)) return *c;
  return ClientConfig{};
}

}  // namespace rh::backend
