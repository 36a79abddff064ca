# Sourced first by the scripts that work the real program: runs the script
# again, once, on an X display of its own (Xvfb), so that its windows are
# found by their titles and all closed at the end. MARK names the variable
# that tells the second run from the first; the rest are the script's own
# arguments.
#   source own_display.sh MARK "$@"
if [ -z "${!1:-}" ]; then
  export "$1=1"
  shift
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi
