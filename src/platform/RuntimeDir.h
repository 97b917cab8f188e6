// The per-user runtime folder Qt expects in XDG_RUNTIME_DIR. A desktop
// session sets it; a bare console, su, a container or a CI runner often does
// not, and Qt then warns on every start. Without one, the program makes its
// own before Qt starts: a folder of this user alone (0700), as Qt wants it.
//
// Threads: once, at the start of main, before any other thread runs
// (it changes the environment).
#pragma once

#include <string>

class RuntimeDir {
 public:
  // When XDG_RUNTIME_DIR is unset or empty: makes or reuses
  // <TMPDIR or /tmp>/tarvex-runtime-<uid> (a real folder owned by this user,
  // made 0700), or, when that name is taken by anything else, a new private
  // folder beside it; sets XDG_RUNTIME_DIR to it and returns it. Returns
  // empty and changes nothing when the variable is set or no folder could be
  // made.
  static std::string EnsureFallback();
};
