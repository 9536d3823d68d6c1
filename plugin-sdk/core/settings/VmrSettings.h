#pragma once
// The SDK's secrets, keys and addresses that are settings of the build rather
// than of the code: the scramble key of the stored login values, the
// message-center signing key shared with the message-center server, the
// plug-in web cache's key shared with its package server, the
// initialisation vector of the encrypted requests shared with the SDK's
// servers, the per-environment values, and the hosts the request
// configuration is downloaded from. The keys here are development values that
// the local stand-in servers share; a release build supplies its own through
// setCurrent.
//
// Never logged and never written to a file. Safe from any thread; the test
// reset puts the development values back.
#include <array>
#include <string>

struct VmrSettings {
  // The values of one environment group, read through VmrEnvTools getThirdData.
  struct EnvironmentValues {
    std::string certificateKey;   // 0: handed to the native Wi-Fi plug-in (32 lower-case hex digits)
    std::string analyticsAppKey;  // 1: the analytics client's application key (32 upper-case hex digits)
    std::string userSecurityKey;  // 2: read by no component (19 letters)
    std::string pkcs12Password;   // 3: opens the signing key of the encrypted requests (11 letters)
  };

  // Scrambles the login values; only its first UTF-16 unit takes part (20 ASCII characters).
  std::string scrambleKey = "0582379461!#%&*+-=?@";
  // HMAC-SHA1 key of the message-center signature (14 ASCII characters).
  std::string messageCenterSignKey = "vmrMcSign#2026";
  // Encrypts the plug-in web cache's stored manifests and the files its
  // package server marks encrypted (36 ASCII characters).
  std::string webCacheKey = "JQ01WebCacheKey#2026-dev!Velmora*SDK";
  // AES-128 CBC initialisation vector of the encrypted requests (16 ASCII characters).
  std::string aesIV = "vmr*iv#dev-2026!";

  // Per environment: 0 production, 1 and 2 the test stages, 3 acceptance.
  std::array<EnvironmentValues, 4> environments = {{
      {"9f2c4e8a1b3d5f70a6c8e2b4d6f8a0c1", "A1B2C3D4E5F60718293A4B5C6D7E8F90", "VmrUserSecKeyProdAA", "velmoraprod"},
      {"3b5d7f9a1c3e5a7b9d1f3a5c7e9b1d2f", "5E6F7A8B9C0D1E2F3A4B5C6D7E8F9A0B", "VmrUserSecKeyTestBB", "velmoratest"},
      {"3b5d7f9a1c3e5a7b9d1f3a5c7e9b1d2f", "5E6F7A8B9C0D1E2F3A4B5C6D7E8F9A0B", "VmrUserSecKeyTestBB", "velmoratest"},
      {"3b5d7f9a1c3e5a7b9d1f3a5c7e9b1d2f", "0F1E2D3C4B5A69788796A5B4C3D2E1F0", "VmrUserSecKeyProdAA", "velmoraprod"},
  }};

  // The hosts the request configuration is downloaded from (ending in "/"):
  // production for environments 0 and 3, test for 1 and 2. Empty: no download.
  std::string configProductionHost;
  std::string configTestHost;

  // The one host app id (compared ignoring case) whose panel, shown from the
  // top, collapses into its bar instead of out of view. Empty: no host.
  std::string panelFixedHostId;

  static VmrSettings current();
  static void setCurrent(const VmrSettings& settings);
};
