// Protected storage, the profile provider over the stored settings, the registry and the
// endpoint configuration.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TestEnv.h"
#include "game/backend/ClientConfigProvider.h"
#include "game/backend/StoredSettingsProfileProvider.h"

using namespace rh::backend;
using rh::backend::testing::BackendTest;

namespace {

// Returns only the permission bits, without the file type. A path that cannot be examined gives
// -1, which matches no mode and so fails the comparison.
int mode_of(const std::filesystem::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return -1;
  return int(st.st_mode & 0777);
}

// The stream is a temporary, so it is closed and flushed before the function returns and the file
// can be read right away. Binary mode keeps the text unchanged.
void write_text(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A protected storage whose writes fail (a full disk, a locked keystore).
class FailingStorage : public eng::ProtectedStorage {
 public:
  // Reports that nothing is stored, which sends the provider to the plain settings for its key.
  std::optional<std::string> read(std::string_view) const override { return std::nullopt; }
  bool write(std::string_view, std::string_view) override { return false; }
  bool erase(std::string_view) override { return true; }
};

}  // namespace

TEST(ProtectedStorage, NamesCannotLeaveTheFolder) {
  // The accepted names use letters, digits, underscore, hyphen and an inner dot. Separators of
  // both kinds, a leading dot, spaces, control characters and non-ASCII letters are refused,
  // because the name becomes a file name.
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {{"zarn_backend_secret_key", true}, {"a-b.c_1", true},  {"", false},       {"../x", false},
               {"a/b", false},                    {".hidden", false}, {"..", false},    {"a b", false},
               {"a\\b", false},                   {"x\n", false},    {"ключ", false}};
  for (auto& c : cases) EXPECT_EQ(eng::ProtectedStorage::valid_name(c.name), c.valid) << c.name;
  // Both sides of the length limit: 128 characters pass, 129 do not.
  EXPECT_FALSE(eng::ProtectedStorage::valid_name(std::string(129, 'a')));
  EXPECT_TRUE(eng::ProtectedStorage::valid_name(std::string(128, 'a')));
}

TEST_F(BackendTest, ProtectedStorageKeepsEntriesPrivate) {
  auto& s = *storage_;
  EXPECT_FALSE(s.read("k").has_value());
  // The line break in the value shows that entries are kept as they are, not line by line.
  ASSERT_TRUE(s.write("k", "value\n1"));
  EXPECT_EQ(s.read("k").value_or(""), "value\n1");
  // Only the owner may list the folder or read an entry.
  EXPECT_EQ(mode_of(dir_ / "secrets"), 0700);
  EXPECT_EQ(mode_of(dir_ / "secrets" / "k"), 0600);
  ASSERT_TRUE(s.write("k", "v2"));
  EXPECT_EQ(s.read("k").value_or(""), "v2");
  // From inside the secrets folder this name would point to dir_ / "escape", so the next check
  // looks exactly there.
  EXPECT_FALSE(s.write("../escape", "x"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "escape"));
  EXPECT_TRUE(s.erase("k"));
  EXPECT_FALSE(s.read("k").has_value());
  // Erasing an entry that does not exist counts as success, so callers need not check first.
  EXPECT_TRUE(s.erase("never-there"));

  // A folder left too open is tightened on the next write.
  ::chmod((dir_ / "secrets").c_str(), 0755);
  ASSERT_TRUE(s.write("k", "v3"));
  EXPECT_EQ(mode_of(dir_ / "secrets"), 0700);
}

TEST_F(BackendTest, ProfileProviderFirstRunAndStorage) {
  auto p = StoredSettingsProfileProvider::Create();
  // Empty strings stand for "no account yet"; a first run is not an error.
  EXPECT_EQ(p->SecretKey(), "");
  EXPECT_EQ(p->Id(), "");
  ASSERT_TRUE(p->SetSecretKey("k1"));
  ASSERT_TRUE(p->SetId("id1"));
  EXPECT_EQ(storage_->read(StoredSettingsProfileProvider::SaveKey).value_or(""), "k1");
  // Both stores use the same entry name, so this would find the key if it had also been written to
  // the settings.
  EXPECT_FALSE(prefs_->has(StoredSettingsProfileProvider::SaveKey)) << "the key never goes to the plain settings";
  EXPECT_EQ(prefs_on_disk().get_string(StoredSettingsProfileProvider::SaveId), "id1") << "the id is flushed at once";

  // A second provider shares no members with the first, so these values can only come from the
  // stores.
  StoredSettingsProfileProvider again;
  EXPECT_EQ(again.SecretKey(), "k1");
  EXPECT_EQ(again.Id(), "id1");
}

TEST_F(BackendTest, PlainKeyMovesIntoProtectedStorage) {
  prefs_->set_string(StoredSettingsProfileProvider::SaveKey, "legacy-key");
  prefs_->set_string(StoredSettingsProfileProvider::SaveId, "legacy-id");
  // The old key has to be on disk before the provider is made. Otherwise the last check of this
  // test would pass without anything having been deleted.
  ASSERT_TRUE(prefs_->flush());

  // Constructing the provider is enough to start the move: the key is copied to protected storage
  // and then removed from the settings, while the id stays where it is.
  StoredSettingsProfileProvider p;
  EXPECT_EQ(p.SecretKey(), "legacy-key");
  EXPECT_EQ(p.Id(), "legacy-id");
  EXPECT_EQ(storage_->read(StoredSettingsProfileProvider::SaveKey).value_or(""), "legacy-key");
  EXPECT_FALSE(prefs_->has(StoredSettingsProfileProvider::SaveKey));
  EXPECT_FALSE(prefs_on_disk().has(StoredSettingsProfileProvider::SaveKey)) << "deleted on disk too";
}

TEST_F(BackendTest, PlainKeyStaysWhenTheProtectedWriteFails) {
  FailingStorage failing;
  eng::install_protected_storage(&failing);
  prefs_->set_string(StoredSettingsProfileProvider::SaveKey, "legacy-key");
  // Created before the provider so that messages logged during its construction are captured too.
  eng::LogCapture log;
  StoredSettingsProfileProvider p;
  EXPECT_EQ(p.SecretKey(), "legacy-key");
  EXPECT_TRUE(prefs_->has(StoredSettingsProfileProvider::SaveKey)) << "never lose the only copy";
  // A refused write must leave the key in memory alone as well, or the running game would use a
  // key that is lost at the next start.
  EXPECT_FALSE(p.SetSecretKey("new"));
  EXPECT_EQ(p.SecretKey(), "legacy-key");
  // The failure may be logged, but the key itself may not appear in the text.
  for (auto& [level, text] : log.lines()) EXPECT_EQ(text.find("legacy-key"), std::string::npos) << text;
}

TEST_F(BackendTest, RegistryResolvesOrBinds) {
  EXPECT_FALSE(Defaults::ProfileProvider);
  // With no provider bound, the call creates one and keeps it, so the second call returns the same
  // object.
  auto first = Defaults::ResolveOrBindProfileProvider();
  ASSERT_TRUE(first);
  EXPECT_EQ(Defaults::ResolveOrBindProfileProvider(), first);

  // An explicit argument takes the place of what is bound, and later calls without an argument see
  // the replacement.
  auto replacement = std::make_shared<StoredSettingsProfileProvider>();
  EXPECT_EQ(Defaults::ResolveOrBindProfileProvider(replacement), replacement);
  EXPECT_EQ(Defaults::ResolveOrBindProfileProvider(), replacement);

  // Made directly, the first of a kind registers itself; a later one does not.
  Defaults::Reset();
  auto a = StoredSettingsProfileProvider::Create();
  auto b = StoredSettingsProfileProvider::Create();
  EXPECT_EQ(Defaults::ProfileProvider, a);
  EXPECT_NE(Defaults::ProfileProvider, b);
}

TEST_F(BackendTest, ConfigFromTheDesignersFile) {
  write_text(dir_ / "ca.pem", "ROOT PEM");
  write_text(dir_ / "client.pem", "CLIENT PEM");
  write_text(dir_ / "client.key", "KEY PEM");
  auto file = dir_ / "client_config.json";
  // The development entry names a file that does not exist, yet loading succeeds. Certificate
  // files are opened only when an entry is converted, as the last check shows.
  write_text(file, R"({
    "development": {"url": "dev.invalid:1", "useSslConnection": true, "rootCertificate": "missing.pem"},
    "release": {"url": "127.0.0.1:5000", "useSslConnection": false,
                "rootCertificate": "ca.pem", "certificate": "client.pem", "certificateKey": "client.key"},
    "forceUseReleaseSetup": false
  })");
  auto provider = ClientConfigProvider::Load(file);
  ASSERT_TRUE(provider);
  ClientConfig c = provider->GetConfig();
  EXPECT_EQ(c.url, "127.0.0.1:5000");
  EXPECT_FALSE(c.useSslConnection);
  // Joining the three texts checks in one go that each is empty, although the release entry names
  // all three files.
  EXPECT_EQ(c.rootCertificate + c.certificate + c.certificateKey, "") << "no certificate text without TLS";

  // With TLS: a pinned root alone is honoured; a key pair comes along when both are named.
  ClientConfigProvider::SerializedConfig tls{"127.0.0.1:5000", true, "ca.pem", "", ""};
  auto rootOnly = provider->ToConfig(tls);
  ASSERT_TRUE(rootOnly);
  EXPECT_EQ(rootOnly->rootCertificate, "ROOT PEM");
  EXPECT_EQ(rootOnly->certificate, "");
  tls.certificate = "client.pem";
  tls.certificateKey = (dir_ / "client.key").string();  // absolute paths work too
  auto mutual = provider->ToConfig(tls);
  ASSERT_TRUE(mutual);
  EXPECT_EQ(mutual->certificate, "CLIENT PEM");
  EXPECT_EQ(mutual->certificateKey, "KEY PEM");

  tls.certificateKey = "";
  EXPECT_FALSE(provider->ToConfig(tls)) << "a certificate without its key is refused";
  EXPECT_FALSE(provider->ToConfig({"x:1", true, "missing.pem", "", ""})) << "an unreadable file is refused";
  EXPECT_FALSE(provider->ToConfig(provider->development)) << "development names a missing file";
}

TEST_F(BackendTest, MalformedConfigFilesAreRefused) {
  // One sample per kind of mistake: no JSON, a list at the top, text for a flag, a number for the
  // url, and no release entry.
  const char* bad[] = {"not json", "[]", R"({"release": {"useSslConnection": "yes"}})", R"({"release": {"url": 5}})",
                       R"({"development": {}})"};
  for (const char* text : bad) {
    write_text(dir_ / "c.json", text);
    // A fresh capture for each sample, so a message from an earlier round cannot satisfy the
    // check.
    eng::LogCapture log;
    EXPECT_FALSE(ClientConfigProvider::Load(dir_ / "c.json")) << text;
    EXPECT_TRUE(log.contains("Backend config")) << text;
  }
  EXPECT_FALSE(ClientConfigProvider::Load(dir_ / "absent.json"));
}

TEST(ClientConfigShipped, DefaultIsLoopbackPlainText) {
  auto provider = ClientConfigProvider::Load(std::filesystem::path(RAILHAUL_SOURCE_DIR) / "data/backend/client_config.json");
  ASSERT_TRUE(provider);
  ClientConfig c = provider->GetConfig();
  EXPECT_FALSE(c.useSslConnection);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // port is left open.
  EXPECT_EQ(c.url.rfind("127.0.0.1:", 0), 0u);
}
