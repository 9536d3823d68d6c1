/*
 * Keeps the environment, the identifiers and the upload hosts in memory and answers from them
 * whether a URL may receive an upload. The dictionary and the explicit setter write the same
 * environment number, so the later recognised value wins. The service address is not copied out:
 * url() reads it from the stored dictionary on each call, and the upload check builds on url(), so
 * a new dictionary changes the allowed host at once.
 */
#include "face-check/settings/JQFaceSetting.h"

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"

std::shared_ptr<JQFaceSetting> JQFaceSetting::share() {
  static platform::ProcessInstance<JQFaceSetting> instance;
  return instance.get([] { return std::make_shared<JQFaceSetting>(); });
}

void JQFaceSetting::setEnvironmentWithDict(const platform::Json& dict) {
  // Stored before the checks: a dictionary without a known "environment" still replaces the old
  // one, "url" included, while the number stays as it was.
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

bool JQFaceSetting::isAllowedUploadURL(const std::string& url) const {
  const auto parsed = platform::Url::parse(url);
  if (!parsed || !platform::text::equalsIgnoreCase(parsed->scheme(), "https")) return false;
  const std::string host = parsed->host();
  if (host.empty()) return false;
  // Whole hosts are compared, so with face.example listed, evil-face.example and
  // face.example.evil.net both fail.
  auto listed = [&](const std::string& candidate) {
    return !candidate.empty() && platform::text::equalsIgnoreCase(candidate, host);
  };
  if (auto own = this->url())
    if (auto service = platform::Url::parse(*own); service && listed(service->host())) return true;
  for (const auto& h : serviceHosts_)
    if (listed(h)) return true;
  return false;
}
