/*
 * Gives a host one object for signing, taking photos, recording sound and building the upload
 * text. One session store, a Config, is handed to the screens made here: the host's values go in
 * as checked records keyed by context id, the screens add their results, and getUploadDataGram
 * packs the whole. A show call checks and stores its record first, then sets up a screen, whose
 * view the host fetches with the matching getter. Screens end by posting notices, on which the
 * facade drops them. The notification center is shared by all facades, so the handlers compare the
 * sender with their own screens.
 */
#include "signature/handwrite/facade/WexoInterfaceView.h"

#include <cstdio>
#include <filesystem>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Value.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/ImagePickerController.h"
#include "signature/handwrite/package/InterAction.h"
#include "signature/handwrite/mass-sign/MutiNoLineViewController.h"
#include "signature/handwrite/mass-sign/MutiSignIpadViewController.h"
#include "signature/handwrite/mass-sign/MutiSignIphoneViewController.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/EvidenceRecords.h"

using platform::Json;
namespace ui = platform::ui;

namespace {

// Sizes and qualities are stored as text with six decimals: 640 becomes "640.000000". snprintf
// cuts what would not fit the buffer.
std::string percentF(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", v);
  return text;
}

// A nil text and an empty one both count as missing, while textOf turns nil into empty text so
// that a record can hold it.
bool present(const OptionalText& t) { return t && !t->empty(); }
std::string textOf(const OptionalText& t) { return t.value_or(""); }

bool inRange(long v, long lo, long hi) { return v >= lo && v <= hi; }

}  // namespace

// A factory, because the observers need a weak_ptr to the facade, and that exists only once a
// shared_ptr owns it. The handlers hold it weakly: a strong capture in the center would keep the
// facade alive for good. The raw pointer given as observer is the key by which the destructor
// takes all three away.
std::shared_ptr<WexoInterfaceView> WexoInterfaceView::create() {
  std::shared_ptr<WexoInterfaceView> facade(new WexoInterfaceView());
  facade->myConfig_ = Config::create();
  facade->saveMyImage_ = SaveMyImage::create();
  std::weak_ptr<WexoInterfaceView> weak = facade;
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(
      facade.get(), "removeView", nullptr,
      [weak](const platform::Notification& n) {
        if (auto self = weak.lock()) self->removeView(n);
      },
      weak);
  center.addObserver(
      facade.get(), "REMOVEVIEW", nullptr,
      [weak](const platform::Notification& n) {
        auto self = weak.lock();
        // The test for a null sender matters: with no mass screen, mass_.get() is null too and the
        // two would match.
        if (self && n.object && n.object == self->mass_.get()) self->mass_.reset();  // the phone screen ended
      },
      weak);
  center.addObserver(
      facade.get(), "PreView", nullptr,
      [weak](const platform::Notification& n) {
        if (auto self = weak.lock()) self->PreView(n);
      },
      weak);
  return facade;
}

WexoInterfaceView::~WexoInterfaceView() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  removeRecordFiles();
  // Only create fills this member, so a facade destroyed before that point has none to clear.
  if (saveMyImage_) {
    saveMyImage_->clearSignImage();
    saveMyImage_->clearxxImage();
    saveMyImage_->clearRander();
  }
}

// ---- ids and rules

bool WexoInterfaceView::checkCidType(const std::string& cid, const std::string& type) {
  // Each kind of context owns fixed ranges of ids: 250 passes as "signType", while 300 lies in
  // none of them. An unknown type gets false for whatever id.
  const long v = static_cast<long>(platform::value::integerValue(cid));
  if (v < 10) return false;
  if (type == "signType") return inRange(v, 20, 29) || inRange(v, 200, 299);
  if (type == "cameraType") return inRange(v, 50, 69) || inRange(v, 500, 699);
  if (type == "signCameraType") return inRange(v, 70, 79) || inRange(v, 700, 799);
  if (type == "mutiSignType") return inRange(v, 30, 39);
  return false;
}

namespace {
// The rule members: keyword, coordinates, template.
template <class R>
bool checkRule(R& r) {
  // Checks that the members the rule needs are there, then blanks those of the other rules, so
  // that a leftover value cannot reach the stored record. It writes into its argument, hence
  // callers pass a copy; on false nothing has been changed. KWIndex, XOffset and YOffset stay as
  // given: Cachet has no such members, and the template must compile for it as well.
  const std::string rule = textOf(r.RuleType);
  // Takes pointers because the elements of an initializer_list are constant copies, through which
  // the record could not be changed.
  auto blank = [](std::initializer_list<OptionalText*> members) {
    for (auto* m : members) *m = std::string();
  };
  if (rule == "0") {
    if (!present(r.KW) || !present(r.KWPos) || !present(r.KWOffset)) return false;
    blank({&r.Tid, &r.Left, &r.Top, &r.Right, &r.Bottom, &r.Pageno});
    return true;
  }
  if (rule == "1") {
    if (!present(r.Left) || !present(r.Top) || !present(r.Right) || !present(r.Bottom) || !present(r.Pageno)) return false;
    blank({&r.Tid, &r.KW, &r.KWPos, &r.KWOffset});
    return true;
  }
  if (rule == "2") {
    if (!present(r.Tid)) return false;
    blank({&r.KW, &r.KWPos, &r.KWOffset, &r.Left, &r.Top, &r.Right, &r.Bottom, &r.Pageno});
    return true;
  }
  return false;
}
}  // namespace

bool WexoInterfaceView::checkSignRuleType(signerInformation& signer) { return checkRule(signer); }
bool WexoInterfaceView::checkMutiSignRuleType(signerInformation& signer) { return checkRule(signer); }

namespace {
// The pieces the single and the mass signer records share, from a signer
// whose rule members have been checked (UName and IDNumber are present).
Json signerOf(const signerInformation& s) { return {{"UName", *s.UName}, {"IDNumber", *s.IDNumber}}; }

// Nil leaves a key out, but an empty text is kept. With both nil the result is an empty object,
// which setSignInfo leaves out and setMutiSignInfo stores.
Json timeTagOf(const OptionalText& pos, const OptionalText& format) {
  Json timeTag = Json::object();
  if (pos) timeTag["Pos"] = *pos;
  if (format) timeTag["Format"] = *format;
  return timeTag;
}

// Where the signature goes: by keyword ("KWRule") and by coordinates ("XYZRule").
void addPlacementRules(Json& data, const signerInformation& s) {
  // Both rules are written whatever the rule type; checkRule has already emptied the members that
  // do not belong. For type "0" the keyword texts are filled, while "Pageno" and the coordinates
  // are "".
  data["KWRule"] = {{"KW", textOf(s.KW)},         {"KWPos", textOf(s.KWPos)},     {"KWOffset", textOf(s.KWOffset)},
                    {"Pageno", textOf(s.Pageno)}, {"XOffset", textOf(s.XOffset)}, {"YOffset", textOf(s.YOffset)},
                    {"KWIndex", textOf(s.KWIndex)}};
  data["XYZRule"] = {{"Left", textOf(s.Left)},     {"Top", textOf(s.Top)},       {"Right", textOf(s.Right)},
                     {"Bottom", textOf(s.Bottom)}, {"Pageno", textOf(s.Pageno)}, {"Unit", "pt"}};
}

// Stores {name: data} as the context's record in the session store.
bool storeRecord(Config& store, const std::string& contextKey, const char* name, const Json& data) {
  auto record = ConfigDictionary::create();
  record->set(name, data);
  // setInfoMyValue reports success as 0, which becomes true here.
  return store.setInfoMyValue(contextKey, record) == 0;
}
}  // namespace

bool WexoInterfaceView::checkCachetRuleType(Cachet& cachet) { return checkRule(cachet); }

// ---- the notices of the screens

bool WexoInterfaceView::isOwnScreen(const void* sender) const {
  // A notice without a sender counts as the facade's own. That test comes first, and it also keeps
  // null from being compared with the screens that are not open.
  return !sender || sender == dialog_.get() || sender == camera_.get() || sender == preview_.get() ||
         sender == recorder_.get() || sender == mass_.get();
}

bool WexoInterfaceView::madeScreen(const void* sender) const {
  if (!sender) return false;
  // The address alone does not prove identity, since memory of a destroyed screen can be given to
  // a new object; the weak pointer shows whether the remembered one still lives.
  for (const auto& [address, screen] : made_)
    if (address == sender && !screen.expired()) return true;
  return false;
}

void WexoInterfaceView::removeView(const platform::Notification& n) {
  if (!isOwnScreen(n.object)) return;  // another facade's screen
  // A listener may release the facade from inside its callbacks, while the lines after them still
  // use its members.
  auto keep = shared_from_this();
  const std::string type = platform::value::getText(n.userInfo, "viewType");
  // Has to come before the general "ViewSign" branch, which would close the signature dialog for a
  // notice that the mass screen sent.
  if (type == "ViewSign" && n.object && n.object == mass_.get()) {
    // The screen without grid lines: the listener hears of it; the facade
    // keeps the screen, which may still post its result.
    if (auto listener = delegate()) {
      // Against what the name suggests, a "cancelFlag" of "true" stands for a confirmed signature;
      // a different or absent value is a cancel.
      if (platform::value::getText(n.userInfo, "cancelFlag") == "true") listener->onConfirm();
      else listener->onCancel();
      listener->onDismiss();
    }
  } else if (type == "ViewMuti") {
    mass_.reset();
  } else if (type == "ViewSign") {
    // A dialog that the host embeds itself stays open here, and the listener is not called; the
    // host ends it through confirm, cancel and dismiss, which make those calls.
    if (dialog_ && !isViewMyself_) {
      auto listener = delegate();
      if (listener) {
        if (platform::value::getText(n.userInfo, "cancelFlag") == "true") listener->onConfirm();
        else listener->onCancel();
        listener->onDismiss();
      }
      // view() would load a view that was never shown just to remove it, so the loaded state is
      // asked first.
      if (dialog_->isViewLoaded()) dialog_->view()->removeFromSuperview();
      dialog_.reset();
    }
    // Lets the next showInputDialog make a new collector with the photo settings of that call.
    if (!isViewMyself_) saveSignCamera_.reset();
  } else if (type == "ViewCamera") {
    camera_.reset();
  } else if (type == "Viewrecord") {
    recorder_.reset();
  } else if (type == "ViewPre") {
    preview_.reset();
    // The camera goes with the preview only after a photo was used. With "CameraAgain", which the
    // preview also sends when a photo fails, it stays open for the next shot.
    if (platform::value::getText(n.userInfo, "ViewHandleMode") == "CameraUsed" && camera_) {
      if (camera_->isViewLoaded()) camera_->view()->removeFromSuperview();
      camera_.reset();
    }
  }
}

void WexoInterfaceView::PreView(const platform::Notification& n) {
  // A second notice while a preview is open is ignored, so previews do not pile up. A notice from
  // another facade's camera is ignored too, but one without a sender passes.
  if (!camera_ || preview_ || (n.object && n.object != camera_.get())) return;
  const double w = platform::value::getNumber(n.userInfo, "width"), h = platform::value::getNumber(n.userInfo, "height");
  preview_ = PopupCameraViewController::create();
  remember(preview_);
  preview_->setMyConfig(myConfig_);
  // Config and size are set before view() is called below, since that call builds the view from
  // the size.
  preview_->setScreen(ui::Rect(0, 0, w, h));
  camera_->view()->addSubview(preview_->view());
}

// ---- the signature dialog

bool WexoInterfaceView::showInputDialog(int contextId, const std::string& callBack, const signerInformation& signer) {
  // The record is checked and stored first; if that fails, a dialog already open stays as it is.
  if (!setSignInfo(std::to_string(contextId), signer)) return false;
  strCld_ = contextId;
  // Takes the former dialog off the screen without telling the listener, because it is replaced
  // and not ended by the user.
  if (dialog_ && dialog_->isViewLoaded()) dialog_->view()->removeFromSuperview();
  dialog_ = ShowSignViewController::create();
  remember(dialog_);
  dialog_->setMyConfig(myConfig_);
  dialog_->setShowSignScreen(signer.screen);
  dialog_->setcontextId(contextId);
  dialog_->setMessage(callBack);
  dialog_->setScale(static_cast<float>(signer.scale));
  dialog_->setStrokeWidth(signer.strokeWidth);
  if (signer.color) dialog_->setHandWriteColor(*signer.color);
  isViewMyself_ = signer.isViewMyself;
  dialog_->setIsViewMyself(signer.isViewMyself);
  dialog_->setTopTitle(textOf(signer.topTitle));
  dialog_->setTitleSpanFromOffset(signer.titleSpanFromOffset);
  dialog_->setTitleSpanToOffset(signer.titleSpanToOffset);
  const signCameraInformation& photos = signer.camera;
  // The photo settings reach the dialog as a block: without showPreviewUI the other camera members
  // have no effect.
  if (photos.showPreviewUI) {
    dialog_->setShowPreviewUI(true);
    dialog_->setTakePicOnComfirmSig(photos.takePicOnComfirmSig);
    dialog_->setCameraImageSize(photos.photoSize);
    dialog_->setCameraQuality(photos.quality);
    dialog_->setBEvidence(photos.bEvidence);
    dialog_->setBAttach(photos.bAttach);
    dialog_->setCallbackKey(textOf(photos.callbackKey));
    dialog_->setCheckFace(photos.checkFace);
    dialog_->setFaceMessage(textOf(photos.faceHint));
    // A collector left from an earlier call is reused with the settings it was made with.
    // removeView drops it when a dialog that is not embedded closes.
    if (!saveSignCamera_) {
      saveSignCamera_ = SaveSignCamera::create();
      saveSignCamera_->setMyConfig(myConfig_);
      saveSignCamera_->setIType(0);
      saveSignCamera_->setBSaveAllPic(photos.bSaveAllPic);
      saveSignCamera_->setBEvidence(photos.bEvidence);
    }
    dialog_->setSaveSignCameraobject(saveSignCamera_);
    myConfig_->clearSignCameraInfo(std::to_string(contextId));
  }
  return true;
}

std::shared_ptr<ui::View> WexoInterfaceView::getDoodleView() { return dialog_ ? dialog_->view() : nullptr; }

void WexoInterfaceView::confirm() {
  // As in cancel and dismiss, the dialog acts first and the listener hears of it afterwards, so
  // the signature is handled before the host reacts. The extra reference covers a host that
  // releases the facade in that callback.
  auto keep = shared_from_this();
  if (dialog_) dialog_->save();
  if (auto d = delegate()) d->onConfirm();
}

void WexoInterfaceView::cancel() {
  auto keep = shared_from_this();
  if (dialog_) dialog_->cancel();
  if (auto d = delegate()) d->onCancel();
}

void WexoInterfaceView::dismiss() {
  auto keep = shared_from_this();
  if (dialog_) dialog_->dismiss();
  if (auto d = delegate()) d->onDismiss();
}

void WexoInterfaceView::clearDrawing() {
  if (dialog_) dialog_->clear();
}

bool WexoInterfaceView::isDrawn() { return dialog_ && dialog_->isDrawn(); }

std::shared_ptr<ui::Image> WexoInterfaceView::getOrignalSignature() const {
  // Reads by the id of the last dialog that showInputDialog opened, so the image can still be
  // fetched after the dialog has closed.
  return myConfig_->getSignData(std::to_string(strCld_), "SignOrignalImage").image();
}

// ---- the evidence camera

bool WexoInterfaceView::ownerSigned(int ownerId) const {
  // True once the owner's signature image is stored. openCamera and openRecorder then refuse
  // evidence for that owner, so it has to be gathered before the signature is made.
  return static_cast<bool>(myConfig_->getSignData(std::to_string(ownerId), "SignImage").image());
}

bool WexoInterfaceView::openCamera(int contextId, const std::string& callBack, const CameraInformation& camera,
                                   const std::optional<CameraInformationEvidence>& evidence) {
  using platform::media::AuthorizationStatus;
  // Refuses only what is settled: a missing camera, or access denied or restricted. A user who has
  // not been asked yet still gets the screen.
  const auto access = platform::media::CaptureDevice::authorizationStatusForMediaType(platform::media::MediaType::Video);
  if (!platform::media::ImagePickerController::isSourceTypeAvailable(platform::media::ImagePickerController::SourceType::Camera) ||
      access == AuthorizationStatus::Denied || access == AuthorizationStatus::Restricted)
    return false;
  if (evidence && ownerSigned(evidence->ownerId)) return false;
  // Comes after the device and owner checks, so a refused call leaves no camera record behind.
  if (!setCameraInfo(std::to_string(contextId), camera)) return false;
  // An open camera screen is used again. The settings below are therefore written on every call,
  // including those that merely switch something off.
  if (!camera_) {
    camera_ = MyCameraViewController::create();
    remember(camera_);
  }
  camera_->setMyConfig(myConfig_);
  camera_->setfaceFlag(camera.faceCheck, textOf(camera.faceHint));
  camera_->setcontextId(contextId);
  if (evidence) {
    camera_->setCertHash(true, evidence->attach);
    camera_->setGeo(evidence->geo);
    camera_->setCameraEvidence(evidence->index, evidence->bioType, evidence->ownerId);
  } else {
    // Undoes the hash setting that an earlier evidence call may have left on the same screen.
    camera_->setCertHash(false, false);
  }
  camera_->setMessage(callBack);
  camera_->setScreen(camera.screen);
  camera_->setCancelButton(camera.cancelButton);
  // The reminder is copied when the camera opens, so a later change shows at the next opening.
  camera_->isRemind = crtInfo_.isRemind;
  camera_->remindText = crtInfo_.remindText;
  camera_->textColor = crtInfo_.textColor;
  camera_->xOffset = crtInfo_.xOffset;
  camera_->yOffset = crtInfo_.yOffset;
  return true;
}

bool WexoInterfaceView::showtakePicture(int contextId, const std::string& callBack, const CameraInformation& camera) {
  return openCamera(contextId, callBack, camera, std::nullopt);
}

bool WexoInterfaceView::showtakePictureEvidence(int contextId, const std::string& callBack,
                                                const CameraInformation& camera, const CameraInformationEvidence& evidence) {
  return openCamera(contextId, callBack, camera, evidence);
}

std::shared_ptr<ui::View> WexoInterfaceView::getPictureView() { return camera_ ? camera_->view() : nullptr; }

// ---- the recorder

bool WexoInterfaceView::openRecorder(int contextId, const recordInformation& record,
                                     const std::optional<CameraInformationEvidence>& evidence) {
  // The negated comparison refuses NaN along with zero and negative durations; exactly
  // kMaxRecordDuration is still accepted.
  if (!(record.duration > 0) || record.duration > kMaxRecordDuration) return false;
  if (evidence && ownerSigned(evidence->ownerId)) return false;
  auto recorder = RecordViewController::initIdAndTime(record.duration, std::to_string(contextId));
  if (!recorder) return false;
  // Replaces the former recorder only now, after everything that can fail, so a refused call
  // leaves that one in place.
  recorder_ = recorder;
  remember(recorder_);
  // The path is noted for two uses: removeRecordFiles deletes the files in reset and in the
  // destructor, and isReadyToUpload looks for the newest one.
  recordFiles_.push_back(recorder_->recordFilePath());
  recorder_->setMyConfig(myConfig_);
  if (evidence) {
    recorder_->setCertHash(true, evidence->attach);
    recorder_->setSoundEvidence(evidence->index, evidence->bioType, evidence->ownerId);
  } else {
    recorder_->setCertHash(false, false);
  }
  if (record.showScreen) {
    recorder_->setUi(true);
    recorder_->setScreen(record.screen);
  } else {
    // Without a screen there is no button to start from, so the recording begins within this call.
    recorder_->setUi(false);
    recorder_->audio();
    recorder_->myrecord();
  }
  return true;
}

bool WexoInterfaceView::startMediaRecording(int contextId, const std::string&, const recordInformation& record) {
  return openRecorder(contextId, record, std::nullopt);
}

bool WexoInterfaceView::startMediaRecordingEvidence(int contextId, const std::string&, const recordInformation& record,
                                                    const CameraInformationEvidence& evidence) {
  return openRecorder(contextId, record, evidence);
}

std::shared_ptr<ui::View> WexoInterfaceView::getRecordView() { return recorder_ ? recorder_->view() : nullptr; }

void WexoInterfaceView::stopRecord() {
  // The local copy keeps the recorder alive during mystop: a "Viewrecord" notice sent from there
  // makes removeView reset the member.
  if (auto recorder = recorder_) recorder->mystop();
}

// ---- store operations

bool WexoInterfaceView::setFormInfo(const formInformation& form) {
  bool ok = true;
  // A missing text is replaced by its fallback and noted in ok. All six values are written even
  // so; false tells the host that at least one fallback was used, such as "true" for a missing
  // IsSync.
  auto text = [&](const OptionalText& value, const char* fallback) {
    if (present(value)) return *value;
    ok = false;
    return std::string(fallback);
  };
  myConfig_->setInfoMyValue("Channel", text(form.Channel, ""));
  myConfig_->setInfoMyValue("FlowID", text(form.FlowID, ""));
  myConfig_->setInfoMyValue("IsSync", text(form.IsSync, "true"));
  myConfig_->setInfoMyValue("IsUnit", text(form.IsUnit, "true"));
  myConfig_->setInfoMyValue("EncAlg", form.encAlg == 1 ? "SM2" : "RSA");
  myConfig_->setInfoMyValue("WONo", text(form.WONo, ""));
  return ok;
}

bool WexoInterfaceView::setTemplate(const OptionalText& templateId, const std::optional<platform::Data>& document,
                                    const PdfCrdRule& rule) {
  // A missing document does not stop the call: the entry is stored with empty content and the
  // result is false. A bad id, or a missing DocStyleTid where one is needed, returns before
  // anything is stored.
  bool ok = present(templateId) && document.has_value();
  const std::string id = textOf(templateId);
  const long v = static_cast<long>(platform::value::integerValue(id));
  if (id.empty() || v < 10 || v > 15) return false;
  Json entry{{"Cid", id}, {"Name", "test"}, {"Data", KVCrypt::Encode_base64_NSDataToNSString(document.value_or(platform::Data{}))}};
  // Indexed by id less 10, which the range test above keeps within 0 to 5: 10 is "xml", 13 and 14
  // are "json", and 12 and 15 get no "Format" at all.
  static const char* kFormats[6] = {"xml", "html", nullptr, "json", "json", nullptr};
  if (const char* format = kFormats[v - 10]) entry["Format"] = format;
  if (id == "10" || id == "13" || id == "14") {
    if (!present(rule.DocStyleTid)) return false;
    entry["PDFCrdRule"] = Json{{"DocCrdTid", textOf(rule.DocCrdTid)}, {"DocFormat", id}, {"DocStyleTid", *rule.DocStyleTid}};
  }
  evidence::putEntry(*myConfig_, entry);
  return ok;
}

bool WexoInterfaceView::setSignInfo(const std::string& contextKey, const signerInformation& given) {
  if (!checkCidType(contextKey, "signType")) return false;
  if (!present(given.UName) || !present(given.IDNumber) || !present(given.RuleType)) return false;
  // A copy, because the rule check blanks the members of the other rules and the host's record
  // must stay as it was given. The presence tests above come first since UName, IDNumber and
  // RuleType are dereferenced below.
  signerInformation s = given;
  if (!checkSignRuleType(s)) return false;
  Json data{{"Width", percentF(s.signSize.width)},
            {"Height", percentF(s.signSize.height)},
            {"UName", *s.UName},
            {"IDNumber", *s.IDNumber},
            {"RuleType", *s.RuleType},
            {"Tid", textOf(s.Tid)}};
  addPlacementRules(data, s);
  data["Signer"] = signerOf(s);
  if (Json timeTag = timeTagOf(s.Pos, s.Format); !timeTag.empty()) data["TimeTag"] = timeTag;
  // Flags are stored as the words "true" and "false", not as JSON booleans.
  data["SignerGeo"] = s.signerGeo ? "true" : "false";
  data["IsTSS"] = s.isTSS ? "true" : "false";
  return storeRecord(*myConfig_, contextKey, "SignerData", data);
}

bool WexoInterfaceView::setCameraInfo(const std::string& contextKey, const CameraInformation& camera) {
  if (!checkCidType(contextKey, "cameraType")) return false;
  // A quality outside 0 to 100 becomes 75, NaN included since it fails both comparisons; 120 is
  // stored as "75.000000", while 0 stays 0.
  const double quality = camera.quality >= 0 && camera.quality <= 100 ? camera.quality : 75;
  return storeRecord(*myConfig_, contextKey, "SignerCameraData",
                     Json{{"quality", percentF(quality)},
                          {"Width", percentF(camera.photoSize.width)},
                          {"Height", percentF(camera.photoSize.height)}});
}

bool WexoInterfaceView::addChachetObj(const Cachet& given) {
  // AppName may be empty but not nil. An empty RuleType passes here and is refused by the rule
  // check, which knows "0", "1" and "2".
  if (!given.AppName || !given.RuleType) return false;
  Cachet c = given;
  if (!checkCachetRuleType(c)) return false;
  Json seal = Json::object();
  seal["AppName"] = *c.AppName;
  seal["IsTSS"] = textOf(c.IsTSS);
  seal["SignRule"] = Json{{"RuleType", *c.RuleType},
                          {"Tid", textOf(c.Tid)},
                          {"KWRule", {{"KW", textOf(c.KW)}, {"KWPos", textOf(c.KWPos)}, {"KWOffset", textOf(c.KWOffset)},
                                      {"Pageno", textOf(c.Pageno)}}},
                          {"XYZRule", {{"Left", textOf(c.Left)}, {"Top", textOf(c.Top)}, {"Right", textOf(c.Right)},
                                       {"Bottom", textOf(c.Bottom)}, {"Pageno", textOf(c.Pageno)}, {"Unit", "pt"}}}};
  // getCachetArray returns a copy, and an empty array for the first seal, so the longer list has
  // to be written back to the store.
  Json seals = getCachetArray();
  seals.push_back(seal);
  myConfig_->setInfoMyValue("CachetArray", seals);
  return true;
}

bool WexoInterfaceView::addEvidence(int evidenceId, int ownIndex, const platform::Data& content, int bioType, bool attach) {
  // Types 0 and 1 are photos, and other numbers are treated as sound. That choice sets the MIME
  // type, the record's name and the format text together.
  const bool photo = bioType == 0 || bioType == 1;
  const std::string id = std::to_string(evidenceId), owner = std::to_string(ownIndex);
  // attach adds the content itself as an entry naming its owner; the hash record is written in
  // both cases, under the evidence id.
  if (attach) evidence::putEntry(*myConfig_, evidence::fileEntry(id, content, photo ? "image/jpeg" : "media/wave", owner));
  evidence::putHashRecord(*myConfig_, owner, photo ? "OnlyCamera" : "SignerSound", id, content, std::to_string(bioType),
                          photo ? "JPG" : "wav");
  return true;
}

void WexoInterfaceView::deleteSignInfo(const std::string& contextKey) {
  const long v = static_cast<long>(platform::value::integerValue(contextKey));
  // Acts on ids 50 to 59 and silently ignores others, so a signature context such as "20" cannot
  // be cleared here.
  if (v < 50 || v > 59) return;
  if (auto record = myConfig_->getMyInfo(contextKey).dictionary()) record->clear();
}

void WexoInterfaceView::removeRecordFiles() {
  for (const auto& path : recordFiles_) {
    std::error_code ignored;
    // The overload with an error code does not throw, so a file already gone does not stop the
    // loop, and the destructor can call this method.
    std::filesystem::remove(path, ignored);
  }
  recordFiles_.clear();
}

// Starts a new session in the same facade: store, signature images, signing photos and recorded
// files go, while open screens and the reminder text stay. SaveSignCamera::reset is a static call,
// not tied to this facade's own collector.
void WexoInterfaceView::reset() {
  myConfig_->reset();
  saveMyImage_->clearSignImage();
  saveMyImage_->clearxxImage();
  saveMyImage_->clearRander();
  SaveSignCamera::reset();
  removeRecordFiles();
}

Json WexoInterfaceView::getDataArray() const {
  Json list = myConfig_->getMyInfo("DataArray").json();
  // Callers can loop over the result or append to it before anything was stored, since a value
  // that is no array becomes an empty one.
  return list.is_array() ? list : Json::array();
}

Json WexoInterfaceView::getCachetArray() const {
  Json list = myConfig_->getMyInfo("CachetArray").json();
  return list.is_array() ? list : Json::array();
}

ConfigValue WexoInterfaceView::getData(const std::string& key, const std::shared_ptr<ConfigDictionary>& dictionary) {
  return dictionary ? dictionary->get(key) : ConfigValue();
}

std::shared_ptr<ConfigDictionary> WexoInterfaceView::setMyNString(const OptionalText& text, const std::string& key,
                                                                  std::shared_ptr<ConfigDictionary> dictionary) {
  // A nil or empty text leaves the dictionary as it is, so no blank value is set. The same
  // dictionary comes back, null included, which lets calls be chained.
  if (dictionary && present(text)) dictionary->set(key, *text);
  return dictionary;
}

bool WexoInterfaceView::isReadyToUpload() const {
  // Looks at fixed contexts: a signature image under "20", camera data under "50" and the newest
  // recording still on disk. A signature under "21" does not count.
  if (!myConfig_->getSignData("20", "SignImage").image()) return false;
  auto camera = myConfig_->getMyInfo("50").dictionary();
  if (!camera || camera->get("SignerCameraData").isEmpty()) return false;
  if (recordFiles_.empty()) return false;
  std::error_code ignored;
  return std::filesystem::exists(recordFiles_.back(), ignored);
}

std::optional<std::string> WexoInterfaceView::getUploadDataGram() const {
  auto builder = InterAction::create();
  builder->setMyConfig(myConfig_);
  // Asks the builder's own test, not isReadyToUpload. Nothing comes back both when the builder is
  // not ready and when it makes no package.
  if (!builder->IsReady()) return std::nullopt;
  auto envelope = builder->getPackage();
  if (!envelope) return std::nullopt;
  return platform::value::toJsonString(*envelope, {.pretty = true});
}

std::string WexoInterfaceView::getSha1StringFromNSData(const platform::Data& data) { return evidence::sha1Hex(data); }
std::string WexoInterfaceView::hexStringFromData(const platform::Data& data) { return evidence::hex(data); }

// ---- mass signature

bool WexoInterfaceView::setMutiSignInfo(const std::string& contextKey, const signerMutiInformation& given) {
  if (!checkCidType(contextKey, "mutiSignType")) return false;
  if (!present(given.UName) || !present(given.IDNumber) || !present(given.RuleType)) return false;
  // Moves the rule members into a signerInformation, so that the mass signer goes through the same
  // rule check and placement code as the single one. The time tag is taken straight from the given
  // record.
  signerInformation s;
  s.UName = given.UName;
  s.IDNumber = given.IDNumber;
  s.RuleType = given.RuleType;
  s.Tid = given.Tid;
  s.KW = given.KW;
  s.KWPos = given.KWPos;
  s.KWOffset = given.KWOffset;
  s.KWIndex = given.KWIndex;
  s.XOffset = given.XOffset;
  s.YOffset = given.YOffset;
  s.Left = given.Left;
  s.Top = given.Top;
  s.Right = given.Right;
  s.Bottom = given.Bottom;
  s.Pageno = given.Pageno;
  if (!checkMutiSignRuleType(s)) return false;
  // Unlike setSignInfo, this puts the rule type and Tid into a nested "SignRule", and "TimeTag" is
  // there even when empty.
  Json data{{"Width", percentF(given.imageSize.width)},
            {"Height", percentF(given.imageSize.height)},
            {"SignRule", {{"RuleType", *s.RuleType}, {"Tid", textOf(s.Tid)}}},
            {"Signer", signerOf(s)},
            {"TimeTag", timeTagOf(given.Pos, given.Format)},
            {"UName", *s.UName},
            {"IDNumber", *s.IDNumber}};
  addPlacementRules(data, s);
  return storeRecord(*myConfig_, contextKey, "SignerData", data);
}

bool WexoInterfaceView::showMassInputDialog(int contextId, const std::string& callBack, const signerMutiInformation& muti) {
  // A nil commitment is accepted, but one that is given must have text.
  if (muti.commitment && muti.commitment->empty()) return false;
  if (!setMutiSignInfo(std::to_string(contextId), muti)) return false;
  std::shared_ptr<MutiSignViewController> screen;
  // Interface idiom 1 is the tablet; any other device gets the phone screen.
  if (DeviceInfo::interfaceIdiom() == 1) screen = MutiSignIpadViewController::create();
  else screen = MutiSignIphoneViewController::create();
  screen->setStrockWidth(muti.strokeWidth);
  if (muti.color) screen->setHandWriteColor(*muti.color);
  screen->setMyConfig(myConfig_);
  screen->setMyId(std::to_string(contextId));
  screen->setMessage(callBack);
  screen->setImageSize(muti.imageSize);
  screen->setIsEcho(muti.isEcho);
  screen->setSaveMyImage(saveMyImage_);
  screen->initWithCommitment(muti.commitment);
  screen->setScale(muti.scale);
  screen->setLineMax(muti.lineMax);
  mass_ = screen;
  remember(mass_);
  return true;
}

bool WexoInterfaceView::showNolineMassInputDialog(int contextId, const std::string& callBack, const signerMutiInformation& muti) {
  if (!setMutiSignInfo(std::to_string(contextId), muti)) return false;
  auto screen = MutiNoLineViewController::create();
  screen->setStrockWidth(muti.strokeWidth);
  screen->setMyConfig(myConfig_);
  screen->setMyId(std::to_string(contextId));
  screen->setMessage(callBack);
  screen->setImageSize(muti.imageSize);
  screen->setScale(muti.scale);
  // The ink is black here, whatever colour the record holds.
  screen->setHandWriteColor(ui::Color::black());
  // Both kinds of mass screen share this member, so opening one replaces the other.
  mass_ = screen;
  remember(mass_);
  return true;
}

// Both getters return whichever mass screen was opened last, and null once a notice has dropped
// it.
std::shared_ptr<ui::View> WexoInterfaceView::getMassSignView() { return mass_ ? mass_->view() : nullptr; }
std::shared_ptr<ui::View> WexoInterfaceView::getNoLineMassSignView() { return mass_ ? mass_->view() : nullptr; }
