#pragma once
// The install-attribution SDK and its stand-in, which only logs.
#include <string>

namespace eng {

class ConversionListener {
 public:
  virtual ~ConversionListener() = default;
  virtual void onConversionDataSuccess(const std::string& data) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& data) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  virtual void set_debug(bool on) = 0;
  // `listener` may be nullptr (no conversion data wanted); not owned.
  virtual void init(const std::string& dev_key, const std::string& app_id, ConversionListener* listener) = 0;
  virtual void start() = 0;
  virtual void log(const std::string& tag, const std::string& text) = 0;
};

class LoggingAttributionSdk : public AttributionSdk {
 public:
  void set_debug(bool on) override;
  void init(const std::string& dev_key, const std::string& app_id, ConversionListener* listener) override;
  void start() override;
  void log(const std::string& tag, const std::string& text) override;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

AttributionSdk& attribution_sdk();
void install_attribution_sdk(AttributionSdk* sdk);  // not owned; nullptr: the logging stand-in

}  // namespace eng
