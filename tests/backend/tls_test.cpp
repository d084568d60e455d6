// The account client over TLS and mutual TLS, against the test backend on 127.0.0.1 with
// certificates made for the run.
#include <gtest/gtest.h>

#include <memory>

#include "TestBackend.h"
#include "TestCerts.h"
#include "TestEnv.h"
#include "game/backend/GrpcServicesProvider.h"
#include "game/backend/UserProfileService.h"

using namespace rh::backend;
using rh::backend::testing::BackendTest;
using rh::backend::testing::pump;
using rh::backend::testing::ServerTls;
using rh::backend::testing::TestBackend;
using rh::backend::testing::TestCerts;
namespace proto = Korvath::Meta::Protocol;

// Each test first starts the backend, plain or with TLS, because at() reads the port from the
// running server. It then builds a service for that address, drives it with run() and
// get_profile(), and compares what the client reports with what the backend recorded.
class TlsTest : public BackendTest {
 protected:
  // The certificates are made once for the whole suite and shared by its tests, which only read
  // them.
  static void SetUpTestSuite() { certs_ = new TestCerts(); }
  static void TearDownTestSuite() {
    delete certs_;
    certs_ = nullptr;
  }

  void SetUp() override {
    BackendTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on certificates
    // that could not be made.
    ASSERT_TRUE(certs_->ok()) << certs_->error();
  }
  void TearDown() override {
    // The client goes before the server it talks to, and both go before the base fixture takes
    // down what it set up.
    service_.reset();
    backend_.Stop();
    BackendTest::TearDown();
  }

  void start(bool requireClientCertificate) {
    // The CA is handed to the server only when clients must present a certificate, since it is
    // what their pair is checked against.
    ServerTls tls{certs_->server.certificate, certs_->server.key, requireClientCertificate ? certs_->ca : ""};
    ASSERT_TRUE(backend_.Start(&tls));
  }

  std::string at(const char* host) const { return std::string(host) + ":" + std::to_string(backend_.port()); }

  // The default of ten seconds stays under the twenty that run() waits, so a connection that times
  // out can still be reported through the status. Tests that expect a refusal pass a shorter time
  // to end sooner.
  std::shared_ptr<UserProfileService> make_service(const ClientConfig& config,
                                                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto s = UserProfileService::Create(config);
    s->SetDeviceIdSource([] { return std::string("abc"); });
    s->ServicesProvider()->SetConnectTimeout(timeout);
    return s;
  }

  InitializationStatus run() {
    auto a = service_->Initialize();
    EXPECT_TRUE(pump(a, std::chrono::seconds(20))) << "Initialize did not complete";
    // An operation that never finished has no value to read, so the caller gets a default status
    // next to the failure already recorded above.
    return a.ready() ? a.value() : InitializationStatus{};
  }

  // A GetProfile call on the service's channel carrying the service's headers.
  grpc::Status get_profile() {
    auto& stub = service_->ServicesProvider()->GetServiceClient<proto::ProfileService>();
    grpc::ClientContext ctx;
    ctx.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
    // The stub is called directly, so the headers have to be put on by hand. Which of them are
    // added is the very thing the tests check on the backend's side.
    service_->ApplyMetadata(ctx);
    proto::DtoGetProfileRequest req;
    proto::DtoGetProfileResponse resp;
    return stub.GetProfile(&ctx, req, &resp);
  }

  bool nothing_stored() const {
    // Looks in both places an account is kept: the key in storage_ and the id in the preferences
    // as written to disk. Either one alone makes this false.
    return !storage_->read("zarn_backend_secret_key").has_value() && !prefs_on_disk().has("zarn_backend_id");
  }

  static inline TestCerts* certs_ = nullptr;
  TestBackend backend_;
  std::shared_ptr<UserProfileService> service_;
};

// "localhost" is a name, so only TLS lets the secret header travel to it.
TEST_F(TlsTest, PinnedRootCaCreatesTheAccountAndCarriesTheSecretToANamedHost) {
  start(false);
  const ClientConfig config{at("localhost"), true, certs_->ca, "", ""};
  // Checks the premise of the test: if this target counted as loopback, the secret's arrival would
  // prove nothing about TLS.
  ASSERT_FALSE(GrpcServicesProvider::IsLoopbackTarget(config.url));
  service_ = make_service(config);

  InitializationStatus s = run();
  EXPECT_TRUE(s.IsSuccess && s.WasAccountCreated) << s.describe();
  auto creates = backend_.creates();
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0].transport, "ssl");
  EXPECT_TRUE(creates[0].clientName.empty()) << "no client certificate was configured";
  EXPECT_EQ(creates[0].metadata.count("rpc-secret-id"), 0u) << "the creation call carries no account headers";

  ASSERT_TRUE(get_profile().ok());
  auto calls = backend_.profileCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].transport, "ssl");
  auto secret = calls[0].metadata.find("rpc-secret-id");
  ASSERT_NE(secret, calls[0].metadata.end());
  EXPECT_EQ(secret->second, "secret-key-123");
  EXPECT_EQ(calls[0].metadata.count("rpc-client-ver"), 1u);
}

// Over plain text the secret header goes to a loopback address only.
TEST_F(TlsTest, PlainTextKeepsTheSecretFromANamedHost) {
  ASSERT_TRUE(backend_.Start());
  // With a key and an id already in place, Initialize takes the existing account. That is why the
  // loop expects no creation and the backend must have seen none at the end.
  storage_->write("zarn_backend_secret_key", "kept-key");
  prefs_->set_string("zarn_backend_id", "kept-id");
  struct Case {
    const char* host;
    bool secretSent;
  } cases[] = {{"localhost", false}, {"127.0.0.1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    Defaults::Reset();
    service_ = make_service(ClientConfig{at(c.host), false, "", "", ""});
    InitializationStatus s = run();
    EXPECT_TRUE(s.IsSuccess && !s.WasAccountCreated) << s.describe();
    ASSERT_TRUE(get_profile().ok());
    // One backend serves both cases and keeps its records, so back() is used to pick the call just
    // made.
    auto calls = backend_.profileCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().transport, "insecure");
    EXPECT_EQ(calls.back().metadata.count("rpc-secret-id"), c.secretSent ? 1u : 0u);
    EXPECT_EQ(calls.back().metadata.count("rpc-client-ver"), 1u);
  }
  EXPECT_TRUE(backend_.creates().empty());
}

TEST_F(TlsTest, UntrustedServerCertificateFails) {
  start(false);
  struct Case {
    const char* name;
    std::string roots;
  } cases[] = {{"an unrelated CA pinned", certs_->otherCa}, {"the system's roots", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ClientConfig config{at("127.0.0.1"), true, c.roots, "", ""};

    // A call on such a channel ends with a failure status.
    auto channel = GrpcServicesProvider::CreateChannel(config);
    // The raw stub shows what a plain gRPC caller sees. A call that does not wait for readiness
    // fails once the handshake does, so UNAVAILABLE is expected rather than an expired deadline.
    auto stub = proto::ProfileService::NewStub(channel);
    grpc::ClientContext ctx;
    ctx.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
    proto::DtoGetProfileResponse resp;
    grpc::Status status = stub->GetProfile(&ctx, proto::DtoGetProfileRequest{}, &resp);
    EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAVAILABLE) << status.error_message();

    // The account service never gets connected.
    Defaults::Reset();
    service_ = make_service(config, std::chrono::milliseconds(1500));
    InitializationStatus s = run();
    EXPECT_TRUE(s.IsError && s.Exception && !s.IsSuccess) << s.describe();
  }
  // The records span both cases, so a single call that got through in either one would show here.
  EXPECT_TRUE(backend_.creates().empty());
  EXPECT_TRUE(backend_.profileCalls().empty());
  EXPECT_TRUE(nothing_stored());
}

// The order of the cases matters, because they share one backend and one store. The refused pairs
// come first, as they demand that no account exists yet; the accepted pair creates one and so has
// to be last.
TEST_F(TlsTest, MutualTlsNeedsTheClientPairSignedByTheServersCa) {
  start(true);
  struct Case {
    const char* name;
    std::string certificate, key;
    bool created;
  } cases[] = {{"no client pair", "", "", false},
               {"a pair from an unrelated CA", certs_->otherClient.certificate, certs_->otherClient.key, false},
               {"the client pair", certs_->client.certificate, certs_->client.key, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Defaults::Reset();
    // The right CA is pinned in every case, which leaves the client's own pair as the only thing
    // that can decide the outcome.
    service_ = make_service(ClientConfig{at("127.0.0.1"), true, certs_->ca, c.certificate, c.key},
                            std::chrono::milliseconds(1500));
    InitializationStatus s = run();
    if (c.created) {
      EXPECT_TRUE(s.IsSuccess && s.WasAccountCreated) << s.describe();
      auto creates = backend_.creates();
      ASSERT_EQ(creates.size(), 1u);
      EXPECT_EQ(creates[0].transport, "ssl");
      // The name comes from the client's certificate, so it shows that the pair reached the server
      // and not merely that the link was encrypted.
      EXPECT_EQ(creates[0].clientName, "railhaul-test-client");
    } else {
      // Refused in the handshake: either the channel never connects or the call fails.
      EXPECT_TRUE(s.IsError && !s.IsSuccess) << s.describe();
      EXPECT_TRUE(backend_.creates().empty());
      EXPECT_TRUE(nothing_stored());
    }
  }
}
