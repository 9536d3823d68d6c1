#pragma once
// The application's home folder and its standard sub-folders. The root is a
// setting: tests get a fresh temporary root, the application a folder of its own.
#include <string>

namespace platform::sandbox {

// Sets the home folder and creates Documents, Library, Library/Caches,
// Library/Preferences and tmp under it. From the first home on, the process
// creates its files 0600 and its folders 0700 (umask 077).
void setRoot(const std::string& path);
// The home folder ("NSHomeDirectory"). Default: $AGENT_APP_HOME, else ~/.agent-app/home.
std::string home();
// The home used when none is set: $AGENT_APP_HOME, else ~/.agent-app/home
// (nothing created).
std::string defaultHome();
std::string documents();
std::string library();
std::string caches();
std::string preferences();
std::string tmp();
// Where the keychain stand-in keeps its files: outside the application's data
// folders, so it outlives their removal.
std::string keychainFolder();

}  // namespace platform::sandbox
