// Where the game reads its data and where it writes the player's files.
//
// The data directory, in this order: the --data option; KESTROM_DATA; the
// working directory when it holds "game2.pal"; ../share/kestrom beside the
// program, so that a moved installation still finds its data; the path the
// program was installed for.
//
// The player's directory: the --home option; KESTROM_HOME; the working
// directory when the data came from it (one directory, as on DOS);
// otherwise $XDG_DATA_HOME/kestrom, by default ~/.local/share/kestrom. A
// relative XDG_DATA_HOME or HOME is ignored, as the XDG rules say.
//
// The operating-system services read a file from the player's directory
// first, then from the data directory, and write only into the player's.
#pragma once

#include <filesystem>
#include <string>

#include "platform/files/environment.h"

class Dos;

struct Directories {
  std::filesystem::path Data;
  std::filesystem::path Home;
};

// What the command line says; empty: not given.
struct DirectoryOptions {
  std::string Data;
  std::string Home;
};

// The places the search looks at besides the options and the environment.
struct HostPlaces {
  std::filesystem::path WorkDir;      // the working directory
  std::filesystem::path ProgramDir;   // the directory of the running program; empty: unknown
  std::filesystem::path InstallData;  // the data directory the program was installed for
  std::filesystem::path UserHome;     // the user's home from the password database; empty: none
};

// The places of this process: the working directory, /proc/self/exe (or
// argv0), the compiled-in installation path and the password database.
HostPlaces ThisHost(const char* argv0);

// The installed data: ../share/kestrom beside the program when it holds the
// game's data, else the path the program was installed for.
std::filesystem::path InstalledData(const HostPlaces& host);

// True when dir holds "game2.pal", its name matched without regard to case.
bool HoldsGameData(const std::filesystem::path& dir);

// Both directories, absolute.
Directories FindDirectories(const DirectoryOptions& options, const EnvLookup& env,
                            const HostPlaces& host);

// Makes the player's directory when it is missing, unless it is the data
// directory too (a run in one directory, as on DOS, makes nothing). A failure
// is not reported: the game then plays as in an unwritable working directory.
void MakePlayerDirectory(const Directories& dirs);

// The host's line for standard error when the player's directory cannot take
// the player's files (missing, a file in its place, read-only, a name too
// long), with the system's reason; empty when it can.
std::string UnusablePlayerDirectory(const std::string& program, const std::filesystem::path& home);

// The host's line for standard error when the data directory holds no game
// data, naming where the installed data is; empty when it holds it.
std::string NoGameDataNote(const std::string& program, const std::filesystem::path& data,
                           const HostPlaces& host);

// The host's line for standard error after the game ended with exit code
// code: which file could not be opened, read or written, why, and where it
// was looked for; also after an end with 0 when the background picture could
// not be opened, which the game ends on without a word of its own. Empty
// when the code is not the fault of a file.
std::string FileFaultNote(const std::string& program, const Dos& dos, int code);
