/*
 * Runs an in-process gRPC server whose two services record each request under one shared mutex and
 * then answer from fields the test sets. Start builds the server around the service objects made
 * in the constructor, and gRPC calls their handlers on its own threads. Tests read the records
 * through creates and profileCalls, which return copies. Stop shuts the server down, and the
 * destructor calls it so that no handler is still running when the services are destroyed.
 */
#include "TestBackend.h"

#include <grpc/grpc_security_constants.h>

namespace rh::backend::testing {

namespace proto = Korvath::Meta::Protocol;

namespace {

ReceivedCall record(grpc::ServerContext* ctx, const google::protobuf::Message& request) {
  ReceivedCall call;
  // gRPC hands out references into the call's own memory, not null-terminated, so name and value
  // are copied by pointer and length.
  for (auto& [k, v] : ctx->client_metadata()) call.metadata.emplace(std::string(k.data(), k.size()), std::string(v.data(), v.size()));
  request.SerializeToString(&call.request);
  if (auto auth = ctx->auth_context()) {
    for (auto& v : auth->FindPropertyValues(GRPC_TRANSPORT_SECURITY_TYPE_PROPERTY_NAME)) call.transport.assign(v.data(), v.size());
    for (auto& v : auth->FindPropertyValues(GRPC_X509_CN_PROPERTY_NAME)) call.clientName.assign(v.data(), v.size());
  }
  return call;
}

}  // namespace

class TestBackend::CreateImpl final : public proto::ProfileCreateService::Service {
 public:
  explicit CreateImpl(TestBackend& owner) : owner_(owner) {}

  grpc::Status CreateProfile(grpc::ServerContext* ctx, const proto::DtoCreateProfileRequest* request,
                             proto::DtoCreateProfileResponse* response) override {
    {
      std::lock_guard lock(owner_.mutex_);
      owner_.creates_.push_back(record(ctx, *request));
    }
    // Loaded once, so the checks below agree even if the test changes the answer meanwhile. The
    // call is already recorded, so an Unavailable one counts too.
    Answer a = owner_.answer.load();
    if (a == Answer::Unavailable) return grpc::Status(grpc::StatusCode::UNAVAILABLE, "backend is resting");
    if (a != Answer::NoSecret) response->set_secret_key(owner_.secret);
    // NoProfile leaves the profile unset, while EmptyId sends a profile whose id is empty.
    if (a != Answer::NoProfile) response->mutable_profile()->set_id(a == Answer::EmptyId ? "" : owner_.profileId);
    response->set_server_timestamp(1700000000);
    return grpc::Status::OK;
  }

 private:
  TestBackend& owner_;
};

class TestBackend::ProfileImpl final : public proto::ProfileService::Service {
 public:
  explicit ProfileImpl(TestBackend& owner) : owner_(owner) {}

  grpc::Status GetProfile(grpc::ServerContext* ctx, const proto::DtoGetProfileRequest* request,
                          proto::DtoGetProfileResponse* response) override {
    std::lock_guard lock(owner_.mutex_);
    owner_.profileCalls_.push_back(record(ctx, *request));
    response->mutable_profile()->set_id(owner_.profileId);
    return grpc::Status::OK;
  }

 private:
  TestBackend& owner_;
};

// The services just store the reference to this half-built object; no call can reach them before
// Start.
TestBackend::TestBackend() : create_(std::make_unique<CreateImpl>(*this)), profile_(std::make_unique<ProfileImpl>(*this)) {}

TestBackend::~TestBackend() { Stop(); }

bool TestBackend::Start(const ServerTls* tls) {
  std::shared_ptr<grpc::ServerCredentials> credentials = grpc::InsecureServerCredentials();
  if (tls) {
    grpc::SslServerCredentialsOptions options(tls->clientCa.empty()
                                                  ? GRPC_SSL_DONT_REQUEST_CLIENT_CERTIFICATE
                                                  : GRPC_SSL_REQUEST_AND_REQUIRE_CLIENT_CERTIFICATE_AND_VERIFY);
    options.pem_root_certs = tls->clientCa;
    options.pem_key_cert_pairs.push_back({tls->key, tls->certificate});
    credentials = grpc::SslServerCredentials(options);
  }
  grpc::ServerBuilder builder;
  // Port 0 lets the system choose; BuildAndStart writes the chosen port to port_, which therefore
  // has to be read after it.
  builder.AddListeningPort("127.0.0.1:0", credentials, &port_);
  builder.RegisterService(create_.get());
  builder.RegisterService(profile_.get());
  server_ = builder.BuildAndStart();
  return server_ && port_ > 0;
}

void TestBackend::Stop() {
  if (!server_) return;
  // Calls still running after two seconds are cancelled, so a stuck client can't hold up the test
  // for long.
  server_->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(2));
  server_->Wait();
  server_.reset();
}

std::vector<ReceivedCall> TestBackend::creates() const {
  std::lock_guard lock(mutex_);
  return creates_;
}

std::vector<ReceivedCall> TestBackend::profileCalls() const {
  std::lock_guard lock(mutex_);
  return profileCalls_;
}

}  // namespace rh::backend::testing
