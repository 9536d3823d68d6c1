#include "face-check/settings/JQFaceSetting.h"

#include "platform/foundation/TestReset.h"

std::shared_ptr<JQFaceSetting> JQFaceSetting::share() {
  static platform::ResettableInstance<JQFaceSetting> instance;
  return instance.get([] { return std::make_shared<JQFaceSetting>(); });
}

void JQFaceSetting::setEnvironmentWithDict(const platform::Json& dict) {
  environmentDict_ = dict;
  if (!dict.is_object()) return;
  auto it = dict.find("environment");
  if (it == dict.end() || !it->is_string()) return;
  if (*it == "JQEnvironment_Prd") environment_ = 1;
  else if (*it == "JQEnvironment_Stg") environment_ = 2;
}

void JQFaceSetting::setEnvironment(long environment, const std::string& uuid, const std::string& appKey,
                                  const std::string& systemId) {
  environment_ = environment;
  uuid_ = uuid;
  appKey_ = appKey;
  subSystemId_ = systemId;
}

std::optional<std::string> JQFaceSetting::url() const {
  if (!environmentDict_.is_object()) return std::nullopt;
  auto it = environmentDict_.find("url");
  if (it == environmentDict_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}
