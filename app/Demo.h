#pragma once
// The capabilities the application shows on its main road, one step each.
#include <cstddef>
#include <memory>
#include <string>

class HomeViewController;

namespace standin {
class LocalServer;
class PocketServer;
class PushServer;
class SignatureServer;
class SdkServer;
}

namespace app {

// The receiver of signature packages on the local server (registered at the first call).
standin::SignatureServer& signatureReceiver(standin::LocalServer& server);

// Prints one line of the run's report: what happened.
void say(const std::string& line);
// Prints a line of measurements (frames, coordinates, sizes, raw answers)
// only under --verbose.
void detail(const std::string& line);
// Runs the loop until the SDK's requests in flight are answered (at most
// `seconds` a round) and the worker queues are idle.
void settleSdk(double seconds = 15);
// This run's SDK stand-in has a new port: its configuration becomes the one on
// the device (the SDK copies its shipped one only for a new version, so the
// version is marked as seen), and the refresh dates of earlier runs are
// forgotten. After the SDK's creation.
void useStandInConfiguration(const standin::SdkServer& sdk);

// The run loop, its queues and timers on the real clock.
void showFoundation();
// A sample page from the local stand-in server in the hybrid web view, calling
// native commands through Tessarin_NATIVE with an action and a service message.
void showPageBridge(standin::LocalServer& server);
// A native sample screen, the progress indicator and a toast, written as PNG files.
void showScreens();
// A plug-in downloaded through the plug-in web cache, and its page served from
// the device without the server.
void showPluginCache(standin::LocalServer& server);
// The signature component's device answers and a name written with scripted
// strokes on its handwriting pad, with the stored point text checked.
void showSignaturePad();
// A whole signing session through the host interface (photo, recording,
// signature), its evidence package checked by the receiver stand-in, a
// session without a serial number, and the camera's face check on a frame
// without a face. `voiceFile` (a WAV) replaces the synthesised speech.
// The signature receiver's certificate fetched and put into the main bundle,
// as the application is deployed; the signature component seals with it.
bool deploySignatureCertificate(standin::LocalServer& server);
void showSignatureSession(standin::LocalServer& server, const std::string& voiceFile);
// The signature's check screen before it is submitted (what each button's
// picture reads, "重签" back to the pad, "提交" submitting), and a host's
// dialog that photographs the signer at confirm, cancelled while the confirm
// waits for its photo: nothing stored.
void showSignatureCheckScreen();
// The mass-signature screens opened through a facade (the phone's strip, the
// tablet's grid with its echo, the screen without grid lines) and their package.
void showMassSignature(standin::LocalServer& server);
// The face check with the liveness detector on OpenCV: a customer before
// the camera stand-in shows the still face and performs each action asked
// (the states, actions and passes printed, the live picture as a PNG, the
// attribute dictionary the host receives), then a check that uploads to the
// face service stand-in (a refused first attempt with the panel as a PNG, a
// retry, a compare, what the service saw), a check with the camera refused,
// and the prompt sounds played as WAV files.
void showFaceCheck(standin::LocalServer& server);
// The shell's face-check and policy-services web plug-ins from a page of the
// application's host: a check with upload, one without, an unlisted upload
// address, a check given up, the four policy-services steps, and the same
// page under another host name refused (screens of the check mid-action and
// of the page with its answers).
void showFacePlugins(standin::LocalServer& server);
// The offline web cache: the shipped web root kept in step with the server by
// version file and manifest, and its page served from the working copy.
void showOfflineCache(standin::LocalServer& server);

// The plug-in SDK started as the host application starts it: construction,
// the environment call against the stand-in, the panel on the host's
// controller and the first refresh; a host plug-in opened with an extra value
// its page reads back, a tile picture through both image loaders and its
// frosted copy (screens "sdk-host-page", "sdk-host-plugin", "sdk-blurred-tile").
void showSdkStartUp(standin::LocalServer& server);
// An older installation: a fresh home of its own holding an older SDK's
// message store (three messages, two pull times), and the SDK's start-up
// there, in a second process of the application, which migrates it.
void showOlderInstallation();
// The start-up of that second process (agent-app --older-installation):
// plants the store, starts the SDK and reports the migration; 0 when all
// of it arrived and the old files are gone.
int runOlderInstallation(standin::LocalServer& server);
// The plug-in SDK core as a host uses it: the default panel frame, the common
// request parameters, the network code and screen factor, the SDK folder with
// its database, and a login kept outside the user-defaults file.
void showSdkCore();
// The plug-in SDK against its stand-in routes: the request configuration
// downloaded and an action resolved, the switch and the common configuration,
// a sample agent logged in with the user principal asked, the signed login
// page accepted by the account service, and the logout.
void showSdkRequests(standin::LocalServer& server);
// The message center: the store in the home, a sample user's pull of every
// page from the stand-in, counts, type groups, a search and the pull limit.
void showMessageCenter(standin::LocalServer& server);

// The plug-in center against its stand-in routes: the seed, the catalogue's
// refresh, the operation package installed, a tile's content after a login,
// plug-ins opened (and the login rule) and the offline notice as a screen.
void showPluginCenter(standin::LocalServer& server);
// The plug-in center's tiles: the cover flow and the cover wall, the
// sub-plug-in menu, a fold, the message-centre fold and a layout switch.
void showPluginTiles(standin::LocalServer& server);
// The app download center: apps from the stand-in with two installed (the
// split printed), their cards on the left screen, a download button and the
// centre under its cover (screens "app-center", "app-center-download-button",
// "app-center-under-cover").
void showAppCenter(standin::LocalServer& server);
// The panel's left screen: unread messages pulled through the message center's
// facade, the message list opened on the left screen (first page, a pull-up,
// the footer at its end, the locked bar) and the unread badge and tail
// (screens "left-*"), with the shown rows printed.
void showLeftScreen(standin::LocalServer& server);

// The push client's core: the device data the push server receives, one form
// POST through its request layer, and its state stored and read back.
void showPushClient(standin::LocalServer& server);
// The push client the launch started, against the push stand-in server: what
// the server saw, a pushed message whose link opens in the in-app browser,
// and a local message that opens a registered screen (alerts and screens as
// PNG files).
void showPushManager(standin::LocalServer& server);

// The recommendation module against its catalogue stand-in: two openings
// (the shipped list, then the stored catalogue), the category and company
// filters, and a share (screens "share-module" and "share-company").
void showRecommendation(standin::LocalServer& server);
// The plug-in SDK's web container: three catalogue items (the plug-in web
// cache through the hook, the offline web cache, a page that needs the login
// form), a page calling an application command through "callnative" in both
// reply forms, a malformed call and closing itself, and the container's
// screens (page, banner, protocol page, failure page).
void showWebContainer(standin::LocalServer& server);
// The plug-in SDK's page commands from a plug-in page: device facts, shared
// values (read back by the host), message types over a pull from the
// stand-in, the login state, and an untrusted page refused the ticket.
void showPageCommands(standin::LocalServer& server);
// A plug-in page calling the device, page-control and picture commands: the
// device information, the device identifier from the stand-in service and
// then from the keychain, its position, the close button moved, and a
// picture from the library (screens of the moved button and the action sheet).
void showDevicePageCommands(standin::LocalServer& server);
// The share panel and the picture crop from a plug-in page: the panel with
// five targets, a copy of the link and the page's answer, the crop screen
// before and after a turn and the data URL the page receives (screens
// "share-panel", "crop-screen", "crop-screen-turned").
void showShareAndCrop(standin::LocalServer& server);
// The plug-in SDK's panel: the loading view over a held plug-in page as
// spinner, guide, game with a ball in flight, countdown and time-out bar,
// with its states and analytics labels.
void showPanel(standin::LocalServer& server);
// The panel's root as the host embeds it: the tile page with the left tail,
// the red point after its bounce, a drag halfway to the left screen and the
// collapsed bar, with the panel width, offsets, pass-through answers,
// exposure reports and the unread count.
void showPanelRoot(standin::LocalServer& server);
// The panel's breathe bar in the server's colours mid-slide and the banner
// over the tile page (screens "panel-breathe-bar", "panel-banner"), with the
// carousel list and the banner's readiness.
void showPanelBar(standin::LocalServer& server);

// The shell's background download: a presentation cancelled halfway with its
// resume data, resumed and checked by MD5, in its download cell (screens
// "shell-download-halfway", "shell-download").
void showShellDownload();
// The second-level home menu page on the shipped menu, opened from the
// application's home page: groups filtered by the agent's privileges, a
// sub-list, row routing, an alert, the claim lookup over https and its claim
// page, icon routes (screens "sub-home",
// "sub-home-sublist", "sub-home-alert", "sub-home-claim").
void showSubHomeMenu();
// The personal-centre header after a login: the catalogue's four
// personal-centre plug-ins, the login prompt, the encrypted user-info request
// against the stand-in and the header with portrait and name (screens
// "personal-header-login", "personal-header-user"), its layout and isRUQUser.
void showPersonalCenter(standin::LocalServer& server);
// The panel's first-use guides on a fresh install: the due types of a first
// and a second start, the right-edge guide mid-swipe, the left-edge guide,
// the new-message tip, a new tile mid-shake under its picture and the left
// screen's app-centre and message-list guides (PNG screens).
void showGuides(standin::LocalServer& server);

// ---- the shell (app/ShellApplication.cpp)
// Starts the application as the phone does, against stand-ins kept for the
// run: the application delegate's launch (kits, the SDK's identity, the push
// client), the home page in the key window with the SDK's panel embedded
// and refreshed (screen "home"). False when it could not start.
bool startApplication(standin::LocalServer& server);
// Brings the home page back to the front after a step showed other screens.
void showHomeAgain();
// The push stand-in the launch started the push client against, and the
// local server it answers on (its own); nullptr before the launch.
standin::PushServer* launchPushServer();
standin::LocalServer* launchPushHost();
// The application's home page and the pocket server's stand-in it was
// started against; nullptr before the launch.
std::shared_ptr<HomeViewController> applicationHome();
standin::PocketServer* applicationPocket();
// What the home page noted from its journal's `from`th line on, joined
// ("nothing" when it noted nothing).
std::string homeJournalSince(std::size_t from);
// The login screen: a refused password, then the sample agent signed in
// (screens "login-refused", "home-logged-in").
void showShellLogin();
// The home page's routes: a plug-in by id through the panel's SDK, a group's
// second-level page with an icon tapped, the signing procedure, the face
// check's web page and the recommendation module from More (screens
// "home-plugin", "home-group", "home-group-routed", "home-signing",
// "home-face-check", "home-more").
void showHomePlugin();
void showHomeMenu();
void showHomeSigning();
void showHomeFaceCheck();
void showHomeMore();
// The agent logs out from the home page (screen "home-logged-out").
void showShellLogout();

}  // namespace app
