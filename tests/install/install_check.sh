#!/usr/bin/env bash
# The installed program and its Debian package, one check a run:
#   install_check.sh CHECK SOURCE_DIR WORK_DIR [CLOSE_WINDOWS PATIENCE_MS]
# "package" (the fixture of the others) builds the installed programs in
# Release and makes the package with scripts/package.sh, in WORK_DIR/build,
# and installs them with the prefix /usr below WORK_DIR/stage (DESTDIR).
# The other checks look at the staged files, run the staged program and
# look into the package. installed-files lists what must be installed.
set -euo pipefail
check="$1"
source_dir="$2"
work_dir="$3"
here="$(cd "$(dirname "$0")" && pwd)"
stage="$work_dir/stage"
app_id=org.quibconfigure.QuibConfigure

# The expected files, "MODE PATH", sorted: installed-files and a catalogue
# for each language of po/.
expected_files() {
  {
    grep -v -e '^#' -e '^$' "$here/installed-files"
    for po in "$source_dir"/po/*.po; do
      echo "644 usr/share/locale/$(basename "$po" .po)/LC_MESSAGES/quib_configure.mo"
    done
  } | sort -k2
}

# Prints the difference between two lists (files) and fails when there is one.
same_list() {  # WHAT EXPECTED ACTUAL
  if ! diff -u "$2" "$3"; then echo "$1 differ from the expected files (- expected, + found)"; exit 1; fi
}

# The package the fixture made.
package_file() { ls "$work_dir"/out/*.deb; }

case "$check" in
package)
  rm -rf "$work_dir/out" "$stage"
  QUIB_PACKAGE_BUILD_DIR="$work_dir/build" bash "$source_dir/scripts/package.sh" "$work_dir/out"
  DESTDIR="$stage" cmake --install "$work_dir/build" >/dev/null
  echo "staged below $stage: $(find "$stage" -type f | wc -l) files"
  ;;

files)
  # Every file with its mode, and nothing else.
  expected_files >"$work_dir/expected"
  (cd "$stage" && find . -type f -printf '%m %P\n' -o -type l -printf 'link %P\n') | sort -k2 >"$work_dir/staged"
  same_list "The staged files" "$work_dir/expected" "$work_dir/staged"
  echo "$(wc -l <"$work_dir/staged") files, each with its mode"
  ;;

validate)
  # The desktop entry and the metainfo validate with no message at all.
  out="$(desktop-file-validate "$stage/usr/share/applications/$app_id.desktop" 2>&1)" ||
    { echo "$out"; exit 1; }
  [ -z "$out" ] || { echo "desktop-file-validate: $out"; exit 1; }
  out="$(appstreamcli validate --no-net --no-color "$stage/usr/share/metainfo/$app_id.metainfo.xml" 2>&1)" ||
    { echo "$out"; exit 1; }
  if grep -E '^[EW]:' <<<"$out"; then echo "appstreamcli: errors or warnings"; exit 1; fi
  # Each product id of the family has its modalias.
  for product in 0004 0007 0008 0009 000A 000B; do
    grep -q "<modalias>usb:v[0-9A-F]\{4\}p${product}d\*</modalias>" "$stage/usr/share/metainfo/$app_id.metainfo.xml" ||
      { echo "no modalias of product $product"; exit 1; }
  done
  grep -q 'TAG+="uaccess"' "$stage/usr/lib/udev/rules.d/70-quib-devices.rules" || { echo "the rule gives no uaccess"; exit 1; }
  echo "desktop-file-validate and appstreamcli validate --no-net: nothing to say"
  ;;

mime)
  # The settings files' type in a private data folder: a "*.quib" file, and
  # a settings file of each model under another name (by its XML root),
  # are of the type, and the desktop entry opens it.
  private="$(mktemp -d)"
  trap 'rm -rf "$private"' EXIT
  cp -r "$stage/usr/share" "$private/share"
  update-mime-database "$private/share/mime" 2>/dev/null
  update-desktop-database "$private/share/applications"
  unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
  export XDG_DATA_DIRS="$private/share:/usr/share" XDG_DATA_HOME="$private/home" XDG_CONFIG_HOME="$private/config"
  type_of() { xdg-mime query filetype "$1"; }
  echo "anything" >"$private/some.quib"
  [ "$(type_of "$private/some.quib")" = application/x-quib-settings ] ||
    { echo "some.quib is $(type_of "$private/some.quib")"; exit 1; }
  for file in "$source_dir"/tests/data/files/*.quib; do
    renamed="$private/$(basename "$file" .quib).backup"
    cp "$file" "$renamed"
    [ "$(type_of "$renamed")" = application/x-quib-settings ] ||
      { echo "$(basename "$renamed") is $(type_of "$renamed")"; exit 1; }
  done
  # Other XML stays XML.
  echo '<?xml version="1.0"?><other/>' >"$private/other.backup"
  [ "$(type_of "$private/other.backup")" = application/xml ] ||
    { echo "other XML is $(type_of "$private/other.backup")"; exit 1; }
  [ "$(xdg-mime query default application/x-quib-settings)" = "$app_id.desktop" ] ||
    { echo "the default application is \"$(xdg-mime query default application/x-quib-settings)\""; exit 1; }
  echo "*.quib and the renamed settings files are application/x-quib-settings, opened by $app_id.desktop"
  ;;

manual)
  page="$stage/usr/share/man/man1/quib_configure.1.gz"
  warnings="$(zcat "$page" | groff -man -ww -z 2>&1)"
  [ -z "$warnings" ] || { echo "groff: $warnings"; exit 1; }
  rendered="$(MANWIDTH=80 man -l "$page" 2>&1)" || { echo "$rendered"; exit 1; }
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "DEVICE ACCESS" "EXIT STATUS" "SEE ALSO"; do
    grep -q "^$section" <<<"$rendered" || { echo "the page has no $section"; exit 1; }
  done
  # The synopsis names what --help names.
  grep -q 'quib_configure \[-h\] \[input file\]' <<<"$rendered" || { echo "the synopsis differs from --help"; exit 1; }
  echo "groff -man -ww -z: no warning; man -l renders every section"
  ;;

lintian)
  deb="$(package_file)"
  status=0
  out="$(lintian --fail-on error,warning "$deb" 2>&1)" || status=$?
  echo "$out"
  if [ "$status" -ne 0 ] || grep -q -E '^[EW]:' <<<"$out"; then echo "lintian: errors or warnings"; exit 1; fi
  echo "lintian: no error, no warning"
  ;;

contents)
  # The package holds exactly the installed files, with their modes, owned by root.
  deb="$(package_file)"
  case "$(basename "$deb")" in
    quib-configure_*_"$(dpkg --print-architecture)".deb) ;;
    *) echo "the package is named $(basename "$deb")"; exit 1 ;;
  esac
  dpkg-deb --contents "$deb" >"$work_dir/contents.raw"
  if awk '$2 != "root/root"' "$work_dir/contents.raw" | grep .; then echo "files not owned by root"; exit 1; fi
  awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $6 }' "$work_dir/contents.raw" |
    while read -r perms path; do
      mode=0
      for i in 1 2 3 4 5 6 7 8 9; do
        bit=1
        [ "${perms:$i:1}" != - ] || bit=0
        mode=$(( mode * 2 + bit ))
      done
      printf '%o %s\n' "$mode" "$path"
    done | sort -k2 >"$work_dir/packaged"
  expected_files >"$work_dir/expected"
  same_list "The package's files" "$work_dir/expected" "$work_dir/packaged"
  # Depends come from the program's libraries.
  for library in libwxgtk libhidapi-hidraw libtinyxml libudev; do
    dpkg-deb --field "$deb" Depends | grep -q "$library" || { echo "Depends lacks $library"; exit 1; }
  done
  echo "$(wc -l <"$work_dir/packaged") files, as installed; Depends: $(dpkg-deb --field "$deb" Depends)"
  ;;

*)
  # The staged program under Xvfb (gui, badfile).
  source "$source_dir/tests/e2e/own_display.sh" QUIB_INSTALL_DISPLAY "$@"
  close_windows="$4"
  staged_bin="$stage/usr/bin"
  source "$source_dir/tests/e2e/drive_program.sh" "$staged_bin/quib_configure" "" "${5:-30000}"
  trap 'echo "stopped at line $LINENO: $BASH_COMMAND"' ERR
  cd "$work"
  desktop_entry="$stage/usr/share/applications/$app_id.desktop"
  # The desktop entry's Exec line as a file manager runs it: %f becomes the
  # file, or goes without one; the command is found on PATH.
  exec_line=()
  exec_words() {  # [FILE]
    local word
    exec_line=()
    for word in $(sed -n 's/^Exec=//p' "$desktop_entry"); do
      if [ "$word" = %f ]; then
        [ $# -eq 0 ] || exec_line+=("$1")
      else
        exec_line+=("$word")
      fi
    done
    program="$(PATH="$staged_bin:$PATH" command -v "${exec_line[0]}")"
    [ "$program" = "$staged_bin/quib_configure" ] || fail "the Exec line runs $program"
  }
  # wxLANGUAGE_GERMAN and wxLANGUAGE_ENGLISH in the toolkit's numbering.
  choose_language() { mkdir -p "$XDG_CONFIG_HOME"; echo "Language=$1" >"$XDG_CONFIG_HOME/quib_configure.conf"; }
  german=373
  english=175
  run_exec_line() { exec_words "$@"; start_program "${exec_line[@]:1}"; }
  settings="$work/phone settings.quib"
  cp "$source_dir/tests/data/files/qdm04_read.quib" "$settings"

  if [ "$check" = gui ]; then
    # German from the staged catalogue: the main window, then a settings file.
    choose_language $german
    run_exec_line
    wait_for_window '^QUIB-Konfigurator, Version [0-9.]*$'
    close_program "$close_windows"
    run_exec_line "$settings"
    wait_for_window "^DATEI: $settings, QUIB-Konfigurator, Version"
    close_program "$close_windows"
    # English, with the same file.
    choose_language $english
    run_exec_line "$settings"
    wait_for_window "^FILE: $settings, QUIB Configurator, version"
    close_program "$close_windows"
    # A copy moved elsewhere still finds its catalogue; without it, it
    # speaks English (unless the system holds an installed one).
    mkdir "$work/moved"
    cp -r "$stage/usr" "$work/moved/"
    staged_bin="$work/moved/usr/bin"
    choose_language $german
    run_exec_line "$settings"
    wait_for_window "^DATEI: $settings, QUIB-Konfigurator, Version"
    close_program "$close_windows"
    rm -r "$work/moved/usr/share/locale"
    if [ -e /usr/share/locale/de/LC_MESSAGES/quib_configure.mo ]; then
      echo "an installed German catalogue is on this system: the copy without one is not tried"
    else
      run_exec_line
      wait_for_window '^QUIB Configurator, version [0-9.]*$'
      close_program "$close_windows"
    fi
    echo "the staged program speaks German and English and opens a settings file from its Exec line"
  else
    # A file the file manager hands over that is not there, cannot be read
    # or is no settings file: the program's own box, as on the command line.
    echo "Nothing but text." >"$work/notes.quib"
    cp "$settings" "$work/locked.quib"
    chmod 000 "$work/locked.quib"
    # Root reads any file: the program then runs without that right.
    no_override=()
    [ "$(id -u)" -ne 0 ] || no_override=(setpriv --bounding-set=-dac_override,-dac_read_search)
    cases=("missing|$work/gone.quib|^Error!\$" "no settings|$work/notes.quib|^Error with file!\$")
    if "${no_override[@]}" cat "$work/locked.quib" >/dev/null 2>&1; then
      echo "unreadable: not tried, this system lets the test read a file of mode 000 (no setpriv here)"
    else
      cases+=("unreadable|$work/locked.quib|^Error with file!\$")
    fi
    for case in "${cases[@]}"; do
      IFS='|' read -r name file box <<<"$case"
      exec_words "$file"
      "${no_override[@]}" "$program" "${exec_line[@]:1}" 2>>"$work/stderr" &
      pid=$!
      wait_for_window "$box"
      focus "$window"
      xdotool key Return
      for _ in $(seq 1 "$polls"); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -0 "$pid" 2>/dev/null && fail "$name: the program went on after its box: $(names | tr '\n' '|')"
      wait "$pid" || true
      pid=""
      check_toolkit_output
      echo "$name: the box \"${box//[\^\$]/}\", then the program ended"
    done
  fi
  ;;
esac
