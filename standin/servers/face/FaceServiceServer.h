#pragma once
// The face service's stand-in, on a LocalServer: it opens the face check's
// encrypted envelopes as the peer does and stores and compares pictures.
//
//   POST /face/service   body "requestHead=<JSON>&requestBody=<JSON>", read
//                        raw: the head runs to the first "&requestBody="
//                        (no form decoding)
//        "1001" upload:  the picture stored under a new id; returnMsg the id
//        "2001" compare: the picture compared with the stored one named by
//                        "pictureNo"; returnMsg the similarity ("0.00" to "1.00")
//        reply {"data": {"returnCode": "00", "returnMsg"}} in GB 18030
//   POST /face/upload    the shell's multipart upload ("file" a JPEG,
//                        "faceInfo", "extraText"): the picture compared with
//                        the stored one "extraText" names, else the latest;
//                        reply {"status": "success" (similarity 0.6 or more)
//                        or "fail", "similarity"}
//
// Opening: "workKey" Base64, RSA PKCS#1 v1.5 blocks decrypted with the
// private key to 64 characters; K = the first 32, read as hexadecimal; the
// user id and the picture (hex, AES-128-ECB with PKCS#7 under K; the picture
// then Base64 of a JPEG that must decode). A request that cannot be opened
// gets returnCode "99".
//
// A test can make it answer otherwise: another return code, "<null>" as the
// message, a body that is no JSON, a 500, late, or never; or give the
// message itself. What it decrypted is kept in memory (received()). The key
// pair is a test pair: fresh ones, or the development pair the build makes.
// Thread-safe.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/TestCertificates.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

class FaceServiceServer {
 public:
  static constexpr const char* kServicePath = "/face/service";
  static constexpr const char* kUploadPath = "/face/upload";
  // Where the build puts the development pair (its certificate is in the application's myface.bundle).
  static std::string developmentKeysFolder();
  // The development pair from a folder ("face_service_key.pem", "face_service_cert.der"); empty fields when missing.
  static RsaIdentity readIdentity(const std::string& folder);

  enum class Answer { Normal, OtherCode, NullMessage, NoJson, ServerError, Late, Never, Drop };

  FaceServiceServer(LocalServer& server, RsaIdentity identity);
  ~FaceServiceServer();

  const RsaIdentity& identity() const { return identity_; }
  void answerWith(Answer answer, double lateSeconds = 40);
  // The returnMsg of the next answers ("" puts the service's own back).
  void setReturnMessage(const std::string& message);

  struct Received {
    std::string transCode;
    std::string key;           // K, as recovered
    std::size_t workKeyLength = 0;  // characters of the decrypted work key
    std::string userIdType;
    std::string userId;
    std::size_t pictureBytes = 0;   // the JPEG's size
    bool pictureDecodes = false;
    int width = 0, height = 0;
    std::string pictureAttr;
    std::string pictureNo;
    Json head;
    std::string returnCode;  // what the service answered
    std::string returnMsg;
  };
  std::vector<Received> received() const;

  struct Upload {
    std::string fileName, contentType;
    std::size_t pictureBytes = 0;
    bool pictureDecodes = false;
    std::string faceInfo, extraText;
    std::string comparedWith;  // the stored picture's id ("" for none)
    std::string status, similarity;
  };
  std::vector<Upload> uploads() const;
  // Pictures stored, by id.
  std::map<std::string, Data> stored() const;
  // Stores a picture as an earlier upload did; its id.
  std::string store(const Data& jpeg);
  // An id as logs may show it: its first 4 characters, the rest masked.
  static std::string masked(const std::string& id);

  // 1 - mean grey difference of the two pictures drawn 32 x 32; nothing when either does not decode.
  static std::optional<double> similarity(const Data& jpegA, const Data& jpegB);

 private:
  Reply serve(const RecordedRequest& request);
  Reply serveUpload(const RecordedRequest& request);
  Reply finishReply(Reply reply, Answer answer, double late) const;
  LocalServer& server_;
  RsaIdentity identity_;
  mutable std::mutex mutex_;
  Answer answer_ = Answer::Normal;
  double late_ = 40;
  std::string message_;
  std::vector<Received> received_;
  std::vector<Upload> uploads_;
  std::string latest_;
  std::map<std::string, Data> stored_;
  int next_ = 0;
};

}  // namespace standin
