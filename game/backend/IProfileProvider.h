#pragma once
// Keeps the backend account's secret key and profile id between runs.
#include <string>

namespace rh::backend {

class IProfileProvider {
 public:
  virtual ~IProfileProvider() = default;

  virtual const std::string& SecretKey() const = 0;
  // Returns false when the key could not be stored; the kept key is then unchanged.
  virtual bool SetSecretKey(std::string value) = 0;

  virtual const std::string& Id() const = 0;
  // Returns false when the id could not be written to disk (it is kept in memory all the same).
  virtual bool SetId(std::string value) = 0;
};

}  // namespace rh::backend
