#pragma once
// The value records a host hands to the component facade (WexoInterfaceView).
// A text that is nothing (std::nullopt) is the host's nil; fields keep the
// order in which hosts have always filled them.
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

using OptionalText = std::optional<std::string>;

// The photos taken while signing.
struct signCameraInformation {
  bool bSaveAllPic = false;
  bool takePicOnComfirmSig = false;
  bool showPreviewUI = false;
  bool bEvidence = false;
  bool bAttach = false;
  platform::ui::Size photoSize;
  float quality = 0;
  OptionalText callbackKey;
  bool checkFace = false;
  OptionalText faceHint;
};

struct signerInformation {
  OptionalText UName, IDNumber, RuleType, Tid, KW, KWPos, KWOffset, KWIndex, XOffset, YOffset;
  OptionalText Left, Top, Right, Bottom, Pageno;
  OptionalText Pos, Format;  // the time tag
  OptionalText topTitle;
  int titleSpanFromOffset = 0;
  int titleSpanToOffset = 0;
  bool signerGeo = false;
  platform::ui::Rect screen;  // all 0: the dialog picks the screen
  platform::ui::Size signSize;
  bool isTSS = false;
  signCameraInformation camera;
  bool isViewMyself = false;
  int scale = 0;
  float strokeWidth = 0;
  std::optional<platform::ui::Color> color;
};

struct CameraInformation {
  OptionalText message;
  float quality = 0;  // 0 to 100
  platform::ui::Size photoSize;
  bool faceCheck = false;
  OptionalText faceHint;
  platform::ui::Rect screen;
  bool cancelButton = true;
};

struct CameraInformationEvidence {
  int index = 0;    // the hash record's key
  int ownerId = 0;  // the owning signature's context id
  int bioType = 0;
  bool attach = false;
  bool geo = false;
};

struct recordInformation {
  bool showScreen = false;
  double duration = 0;  // seconds
  platform::ui::Rect screen;
};

struct formInformation {
  OptionalText WONo, FlowID, Channel, IsSync, IsUnit;
  int encAlg = 0;  // 1: "SM2", anything else "RSA"
};

struct PdfCrdRule {
  OptionalText DocCrdTid, DocStyleTid;
};

struct Cachet {
  OptionalText RuleType, Tid, KW, KWPos, KWOffset, Left, Top, Right, Bottom, Pageno, IsTSS, AppName;
};

struct cameraRemindTextInformation {
  bool isRemind = false;
  std::string remindText;
  int xOffset = 0;
  int yOffset = 0;
  platform::ui::Color textColor = platform::ui::Color::white();
};

// A mass signer: the commitment to copy and the signer's rule, as the host
// hands them to the mass-signature operations.
struct signerMutiInformation {
  platform::ui::Size imageSize;
  OptionalText commitment;
  OptionalText UName, IDNumber, RuleType, Tid, KW, KWPos, KWOffset, KWIndex, XOffset, YOffset;
  OptionalText Left, Top, Right, Bottom, Pageno, Pos, Format;
  float scale = 0;
  float strokeWidth = 0;
  std::optional<platform::ui::Color> color;
  int lineMax = 0;
  bool isEcho = false;
};
