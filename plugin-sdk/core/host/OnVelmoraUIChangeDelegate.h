#pragma once
// What the SDK tells the host about its screens. Every operation is optional:
// the defaults do nothing. The host object is held weakly (VelmoraLib::setDelegate).
class OnVelmoraUIChangeDelegate {
 public:
  virtual ~OnVelmoraUIChangeDelegate() = default;

  virtual void onOpenPluginView() {}        // a plug-in page finished loading its controller
  virtual void onClosePluginView() {}       // a plug-in page was closed
  virtual void onCloseVoicePluginView() {}  // the voice panel's objects were cleared on closing
  virtual void onClickBreatheView() {}      // the agent tapped the panel's breathe bar
  virtual void onLoadingGameViewCloseButtonClicked() {}  // the loading game's close button
};
