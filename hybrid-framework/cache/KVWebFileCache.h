#pragma once
// The plug-in web cache's disk layout under Documents/webcache and its file
// operations:
//
//   webcache/<pluginId>/manifest.json   the installed manifest, encrypted
//   webcache/<pluginId>/files/...       the plug-in's resources (content-table key K at files + K)
//   webcache/<pluginId>_tmp/...         the download area of a running or interrupted download
//   webcache/<pluginId>/<pluginId>.zip  transient copy of a shipped package during a first install
//
// (A plug-in whose id ends in "_tmp" has webcache/_tmp/<pluginId> in place of
// webcache/<pluginId>, see KVWebCachePaths.)
//
// A stored manifest is its JSON text encrypted with AES-128-CBC under the
// cache's key and the fixed initialisation vector (KVWebCacheSettings), kept
// as Base64 text. A manifest that is missing or cannot be read, decrypted or
// parsed counts as none.
//
// Plug-in ids, file names and relative paths are checked (KVWebCachePaths)
// before they become paths; an operation given an unsafe one fails. No
// operation takes a lock: a plug-in's folders are written only by its one
// download task. Nothing throws.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Types.h"

// One file of a plug-in's content table.
struct KVWebCacheFileEntry {
  std::string checksum;
  bool encrypted = false;

  platform::Json toJson() const { return {{"checksum", checksum}, {"encrypted", encrypted}}; }
  bool operator==(const KVWebCacheFileEntry&) const = default;
};

// The content tree flattened: key "/" + names from the top node to the file
// joined with "/" (for example "/css/main.css").
using KVWebCacheContentTable = std::unordered_map<std::string, KVWebCacheFileEntry>;

class KVWebFileCache {
 public:
  // Creates Documents/webcache when missing; whether it exists afterwards.
  static bool createWebCacheDictionary();

  // ---- manifests
  static std::optional<platform::Json> loadVersionFileDictionary(const std::string& pluginId,
                                                                 const std::string& aes128Key);
  // The installed version as text; "0" without a readable manifest, when its
  // "downloadSign" is "NO", or when it has no "pluginVersion".
  static std::string readPluginVersion(const std::string& pluginId, const std::string& aes128Key);
  // A manifest's "pluginVersion" as text ("3"); empty when it is not a number.
  static std::string versionText(const platform::Json& pluginVersion);
  // Writes the manifest into <pluginId>_tmp (zip mode) or <pluginId>, creating the folder.
  static bool saveDownloadedVersionFile(const platform::Json& manifest, const std::string& pluginId,
                                        const std::string& aes128Key, bool isZipModel);
  // The stored form of a manifest and back (Base64 text of the ciphertext).
  static std::optional<std::string> encryptManifest(const platform::Json& manifest, const std::string& aes128Key);
  static std::optional<platform::Json> decryptManifest(const std::string& stored, const std::string& aes128Key);

  // ---- content table
  // Nothing when the array is missing or invalid: a node without a safe
  // "name", a folder whose "children" is not an array, or a file node without
  // a text "checksum" or a boolean "encrypted" makes the whole table invalid.
  static std::optional<KVWebCacheContentTable> parserVersionFileMD5Dictionary(const platform::Json& content);
  // The recursive worker; an empty parent path counts as "/".
  static bool parserPluginContentData(const platform::Json& nodes, const std::string& parentPath,
                                      KVWebCacheContentTable& table);

  // ---- resource files
  // The bytes of <pluginId>/files + K; nothing when there is no such file.
  static std::optional<platform::Data> loadWebCacheFile(const std::string& pluginId, const std::string& suffixPath);
  // Writes the data atomically to the full path, creating its folder.
  static bool saveWebCacheFile(const std::string& filePath, const platform::Data& fileData);
  // Writes the data to <pluginId>_tmp/<name>, creating the folder.
  static bool saveDownloadedZipFile(const platform::Data& data, const std::string& pluginId,
                                    const std::string& fileName);
  // Whether the name's extension is one of the 19 web types (any case).
  static bool isWebFileType(const std::string& name);
  static const std::vector<std::string>& webFileTypes();

  // ---- packages
  // Unpacks the archive into the folder, replacing files of the same name.
  static bool unzipFile(const std::string& zipPath, const std::string& toPath);
  // For a name with the extension zip (any case): unpacks <pluginId>_tmp/<name>
  // into <pluginId>_tmp and deletes the package.
  static bool unzipDownloadedCacheFile(const std::string& pluginId, const std::string& fileName);
  // Every zip at any depth under <pluginId>_tmp; NO at the first failure.
  static bool unzipDownloadedCacheFile(const std::string& pluginId);
  // Paths (relative to <pluginId>_tmp) of the zip files at any depth under it.
  static std::vector<std::string> findZipFileInPluginDownloadFolder(const std::string& pluginId);

  // ---- installing
  // Moves the source folder's entries into the target (each replacing what
  // is there under its name), then removes the source. A failed move ends
  // with NO and leaves the source in place.
  static bool changeFolderName(const std::string& targetFolder, const std::string& sourceFolder);
  // The full install: <pluginId>_tmp goes into <pluginId>/files, and the
  // manifest that came along becomes the plug-in's manifest.
  static bool renameDownloadedCacheFile(const std::string& pluginId);
  // The increment install: every file of a web type in <pluginId>_tmp, at
  // any depth, replaces the file at the same place under <pluginId>/files;
  // when all moved, the increment's manifest (if any) becomes the plug-in's.
  // NO when <pluginId>_tmp is missing or a move failed (the rest still move).
  static bool moveDownloaedFilesToPluginFolder(const std::string& pluginId);
  // <pluginId>/files/manifest.json, when there, replaces <pluginId>/manifest.json.
  static bool moveManifestFileInZipDirectory(const std::string& pluginId);
  static bool removePluginDownloadFolder(const std::string& pluginId);
  static bool removeDownloadedFile(const std::string& pluginId, const std::string& fileName);
  // Takes the ".encrypted" ending off every file name at any depth; always YES.
  static bool renameEncryptFileName(const std::string& folder);
  // The first install from the packages shipped in the main bundle: the
  // manifest resource (<pluginId>.manifest, else manifest.json) and the
  // package (<pluginId>.zip, else <pluginId>.ZIP) replace everything stored
  // for the plug-in. A package with an unsafe entry is refused before
  // anything is removed.
  static bool copyPluginZIPResourceToCacheFolder(const std::string& pluginId);

  // Replaces whatever is at `to` with the item at `from`.
  static bool replaceItem(const std::string& from, const std::string& to);
};
