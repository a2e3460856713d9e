/*
 * Joins banner text and, on a "VERSION" run, logs it, ending the program if that fails.
 */
#include "shell/versiong.h"

const char* const MakersMark = "(c) Kestrom Team";

std::string Banner(const std::string& module, const std::string& version) {
  return module + "    " + version + "    " + MakersMark;
}

void RegisterVersion(const Dos& dos, const std::string& banner) {
  if (dos.FirstArgument() != "VERSION") return;
  const std::string file = "VERSION.LOG";
  if (dos.AppendLineQuiet(file, banner) == 0) return;
  // Reached only after a failed append; a nonzero result from either call falls through to the
  // stop.
  if (dos.CreateText(file) == 0 && dos.AppendLineQuiet(file, banner) == 0) return;
  dos.WriteLine(std::string("VersionGenerator V") + "1.0" + "  " + MakersMark);
  dos.WriteLine("Fehler beim schreiben in die " + file + "  !");
  throw ProgramStop{1};
}
