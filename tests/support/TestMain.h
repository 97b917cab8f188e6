// What the GUI tests' main() sets up before it makes the application, and the
// one thing a test program may choose of it: the desktop scale its tests run
// at. Read once, by main(), on the main thread.
#pragma once

namespace testmain {

// The factor by which the desktop scales every test of this program: 1, or
// what a program of its own sets as it is loaded (a namespace-scope
// initialiser runs before main()). main() makes it QT_SCALE_FACTOR, in
// place of any factor the shell that ran the tests had.
inline int& ScaleFactor() {
  static int factor = 1;
  return factor;
}

}  // namespace testmain
