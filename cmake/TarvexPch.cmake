# Precompiled headers. Parsing Qt, GoogleTest and the standard library again
# for every source was most of the build's time. A precompiled header is used
# only with the flags and definitions it was built with, so the targets that
# share one must be built alike; gcc warns (-Winvalid-pch) wherever a target
# drifts from the one it reuses. Only Qt, GoogleTest and standard headers go
# in, never our own. Configure with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to
# check that every source includes what it uses.
#
# gcc before 13 drops the headers' own `#pragma GCC diagnostic` when they come
# from a precompiled header, so the false alarms libstdc++ silences in its
# string code come through; the targets that use one go without those three
# warnings (the Qt-free layers, where the logic lives, keep them).
set(tarvex_pch_options
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread>)

# `donor` builds a precompiled header of HEADERS; each target of USERS reuses it.
function(tarvex_share_pch donor)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;USERS")
  target_precompile_headers(${donor} PRIVATE ${arg_HEADERS})
  target_compile_options(${donor} PRIVATE ${tarvex_pch_options})
  foreach(user IN LISTS arg_USERS)
    tarvex_reuse_pch(${user} ${donor})
  endforeach()
endfunction()

function(tarvex_reuse_pch user donor)
  target_precompile_headers(${user} REUSE_FROM ${donor})
  target_compile_options(${user} PRIVATE ${tarvex_pch_options})
endfunction()

# The GUI layers: those below the presets share one header, the presets and
# everything above another (they add Qt's printing library).
set(tarvex_gui_pch_headers
  <QApplication> <QDialog> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMenu>
  <QPainter> <QPixmap> <QPushButton> <QWidget>
  <functional> <memory> <string> <vector>)
function(tarvex_gui_pch donor)
  foreach(t IN ITEMS ${donor} ${ARGN})
    get_target_property(kind ${t} TYPE)
    if(NOT kind STREQUAL "STATIC_LIBRARY")
      return()  # a layer without sources yet
    endif()
  endforeach()
  tarvex_share_pch(${donor} HEADERS ${tarvex_gui_pch_headers} USERS ${ARGN})
endfunction()
