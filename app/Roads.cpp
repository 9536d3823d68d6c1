#include "app/Roads.h"

namespace app {

const RoadInfo& startUpRoad() {
  static const RoadInfo road{"start-up",
                             "the application started as the phone starts it: its delegate, the push client, the "
                             "SDK, the home page with the panel",
                             {"home"}};
  return road;
}

const std::vector<RoadInfo>& roadList() {
  static const std::vector<RoadInfo> roads{
      {"login",
       "the login screen refuses a wrong password and signs the agent in; the personal centre's header after the login",
       {"login-refused", "home-logged-in", "personal-header-login", "personal-header-user"}},
      {"sdk-startup",
       "the plug-in SDK started as a host starts it: its panel on the host's page, a host plug-in opened with a "
       "value for its page, a tile picture downloaded and frosted, the SDK's folder and stored login",
       {"sdk-host-page", "sdk-host-plugin", "sdk-blurred-tile"}},
      {"plugin-center",
       "a plug-in opened from the home page; a plug-in downloaded and shown from the device; the plug-in center's "
       "catalogue, its tiles and layouts, and the app download center",
       {"home-plugin", "plugin-page", "plugin-center-offline-notice", "tiles-cover-flow", "tiles-menu", "tiles-fold",
        "tiles-message-fold", "tiles-switch", "tiles-cover-wall-right", "tiles-cover-wall-left", "app-center",
        "app-center-download-button", "app-center-under-cover"}},
      {"panel",
       "the panel: its tile page, red point, drag and collapsed bar; the loading view over a slow plug-in page "
       "(spinner, guide, game, countdown, time-out); the breathe bar and banner; the first-use guides",
       {"panel-tiles-tail", "panel-red-point", "panel-drag-half", "panel-collapsed", "panel-loading-spinner",
        "panel-loading-guide", "panel-loading-game", "panel-loading-countdown", "panel-loading-timeout",
        "panel-breathe-bar", "panel-banner", "guides-right-mid-swipe", "guides-left-edge", "guides-new-message-tip",
        "guides-new-tile-shake", "guides-app-centre", "guides-message-list"}},
      {"web-container",
       "the SDK's web container (cached, offline and login pages, banner, protocol and failure pages) and the "
       "commands pages call: native actions, device facts, shared values, login state, position, close button, "
       "picture, share panel and crop",
       {"web-container", "web-container-banner", "web-container-protocol", "web-container-no-network", "sample-page",
        "page-close-button-moved", "page-picture-action-sheet", "share-panel", "crop-screen", "crop-screen-turned"}},
      {"offline-cache",
       "the offline web cache: the shipped web root brought up to the server's version by its manifest, its page "
       "served from the device",
       {}},
      {"messages",
       "an older installation's messages kept by the SDK's start-up; the message center pulls the agent's messages; "
       "the panel's left screen lists them",
       {"left-badge-5-tail-rest", "left-badge-120-tail-half", "left-list-mid-reveal", "left-list-collapsed",
        "left-list-expanded", "left-list-after-pull-up", "left-list-no-more", "left-list-folded",
        "left-list-locked-bar"}},
      {"menu",
       "a group's second-level menu opened from the home page and a tap routed; the menu's own screens; a "
       "background download paused and resumed",
       {"home-group", "home-group-routed", "sub-home", "sub-home-sublist", "sub-home-alert", "sub-home-claim",
        "shell-download-halfway", "shell-download"}},
      {"signing",
       "a signing session to its sealed package; the check screen before a signature is submitted; a cancel while a "
       "confirm waits for its photo; the signing procedure from the home page, sealed and accepted",
       {"signature-pad", "signature-camera", "signature-preview", "signature-recording", "signature-step",
        "signature-check", "signature-check-resign", "signature-confirm-waiting", "signature-confirm-cancelled",
        "home-signing", "mass-phone", "mass-grid", "mass-grid-page2"}},
      {"face-check",
       "the shell's face-check web page from the home page; a face check with the liveness detector; the shell's "
       "face-check and policy-services web plug-ins from a page",
       {"home-face-check", "face-check-live", "face-check-send-failed", "face-check-action", "face-check-page"}},
      {"recommend",
       "the recommendation module from More: its catalogue, filters, a share and its help page",
       {"home-more", "share-module", "share-company", "share-popup", "share-list", "share-about"}},
      {"push", "a push received and acted on: its alert, its link in the in-app browser, a local notice",
       {"push-alert", "push-browser", "push-notice"}},
      {"logout", "the agent logs out; the SDK's own login and logout against its routes", {"home-logged-out"}},
      {"platform", "the run loop on the real clock and the native sample screens",
       {"sample-screen", "loading", "toast"}},
  };
  return roads;
}

}  // namespace app
