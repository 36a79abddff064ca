# Fails when a source of src/ includes a file by a path of its own: every
# include names its layer's folder ("tree/TreeRows.h") and is found through
# that layer's include root, or it is the generated "quib_config.h". A path
# that climbs ("../session/SettingsDialog.h") or starts at the root would
# reach any folder and pass by the layer rule, so it stops the build.
#   cmake -DSOURCE_DIR=<repo> -DSTAMP=<file> -P CheckLayerIncludes.cmake
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
list(SORT sources)
set(wrong "")
foreach(source ${sources})
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" path "${line}")
    if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/" OR path MATCHES "\\\\")
      string(APPEND wrong "  ${source}: #include \"${path}\"\n")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "An include in src/ names a path of its own instead of its layer's folder "
                      "(write \"<folder>/<file>.h\", from a layer below or its own):\n${wrong}")
endif()
file(TOUCH ${STAMP})
