#pragma once
// Small types shared by the media stand-ins.
namespace platform::media {

enum class MediaType { Video, Audio };
// Numbered as the platform numbers them.
enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
enum class DevicePosition { Unspecified = 0, Back = 1, Front = 2 };
// The orientation of a capture connection, numbered as the platform does.
enum class VideoOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };
// How making a camera usable fails, as a test sets it: the device input
// cannot be made, or a session refuses to add it.
enum class InputFailure { None, CannotCreate, CannotAdd };

}  // namespace platform::media
