#!/bin/bash
# The console program quib_compare on settings files of tests/data/files.
#   compare_program.sh CASE PROGRAM DATA_DIR
# CASE: lines (exit 0 and 1, the lines and notes), errors (exit 2, one line
# naming the file and why), no-display (runs with no display, links no GUI toolkit),
# german (the catalogue's words), options (--help, --version).
set -u
case_name=$1 program=$2 data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

base=$data/qdm04_read.quib
# One value, one list entry and one server changed, and one value left out.
sed -e 's/<automatic_answer value="2"/<automatic_answer value="1"/' \
    -e 's/value.name="Contact 1"/value.name="Contact X"/' \
    -e 's/server1.example.org/other.example.org/' \
    -e '/<GPS_sleep_time/d' "$base" > "$work/changed.quib"

run() {  # run ARGS...: sets out, err, rc
    "$program" "$@" > "$work/out" 2> "$work/err"
    rc=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}
tab=$'\t'

case $case_name in
lines)
    run compare "$base" "$base"
    [ "$rc" = 0 ] || fail "the same file: exit $rc"
    [ -z "$out$err" ] || fail "the same file printed: $out$err"
    run compare "$base" "$data/qdm04_read.quib"
    [ "$rc" = 0 ] || fail "a file against itself by another path: exit $rc"
    run compare "$base" "$work/changed.quib"
    [ "$rc" = 1 ] || fail "changed file: exit $rc ($err)"
    expected="differs${tab}General Settings${tab}Automatic answer${tab}Block all incoming calls${tab}Enabled
not in the file${tab}GPS/GNSS${tab}Sleep time${tab}3600${tab}not read
differs${tab}QUIB SOS Settings > SOS Events${tab}Event 2${tab}Phone No.:+4917100001, Name: Contact 1, Type:Call, Retries:3, Group:1${tab}Phone No.:+4917100001, Name: Contact X, Type:Call, Retries:3, Group:1
differs${tab}IP Servers${tab}IP Servers EMG${tab}URL: server1.example.org, Port: 8080, Protocol: RSLP, Backup number: +49307771${tab}URL: other.example.org, Port: 8080, Protocol: RSLP, Backup number: +49307771"
    [ "$out" = "$expected" ] || fail "lines:
$out
expected:
$expected"
    [ -z "$err" ] || fail "differences said an error: $err"
    # The other way round, the value the first file lacks reads "not read".
    run compare "$work/changed.quib" "$base"
    [ "$rc" = 1 ] || fail "reversed: exit $rc"
    grep -qx "not read${tab}GPS/GNSS${tab}Sleep time${tab}not read${tab}3600" "$work/out" || fail "reversed: $out"
    # A text longer than a write carries is a note, in the words of the write's box.
    long=$(printf '%60s' '' | tr ' ' S)
    sed -e "s/<RSLP_SOS_text value=\"SOS alarm!\"/<RSLP_SOS_text value=\"$long\"/" "$base" > "$work/long.quib"
    run compare "$base" "$work/long.quib"
    [ "$rc" = 1 ] || fail "a long text: exit $rc ($err)"
    [ "$out" = "differs${tab}QUIB SOS Settings > SOS Texts${tab}SOS key${tab}SOS alarm!${tab}$long
note${tab}$work/long.quib${tab}SOS key in SOS Texts (25): its text has 60 characters, a write carries 59" ] ||
        fail "a long text: $out"
    ;;
errors)
    expect_error() {  # expect_error PATTERN ARGS...
        local pattern=$1
        shift
        run "$@"
        [ "$rc" = 2 ] || fail "$*: exit $rc"
        [ -z "$out" ] || fail "$*: printed $out"
        [ "$(wc -l < "$work/err")" = 1 ] || fail "$*: not one line: $err"
        [[ "$err" == quib_compare:\ * ]] || fail "$*: $err"
        grep -q -- "$pattern" "$work/err" || fail "$*: '$err' does not say '$pattern'"
    }
    expect_error "$work/missing.quib: no such file" compare "$base" "$work/missing.quib"
    expect_error "$work/missing.quib: no such file" compare "$work/missing.quib" "$base"
    mkdir "$work/folder.quib"
    expect_error "$work/folder.quib: no regular file" compare "$base" "$work/folder.quib"
    cp "$base" "$work/locked.quib"
    chmod 000 "$work/locked.quib"
    if ! cat "$work/locked.quib" > /dev/null 2>&1; then  # root reads it all the same
        expect_error "$work/locked.quib: cannot be read" compare "$base" "$work/locked.quib"
    fi
    echo "no settings here" > "$work/text.quib"
    expect_error "$work/text.quib: not a settings file" compare "$base" "$work/text.quib"
    expect_error "a settings file of qdm03, $base is one of qdm04" compare "$base" "$data/qdm03_read.quib"
    run compare "$base"
    [ "$rc" = 2 ] || fail "one file: exit $rc"
    grep -q "Usage" "$work/err" || fail "one file: no usage: $err"
    ;;
no-display)
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" compare "$base" "$work/changed.quib" > "$work/out" 2> "$work/err"
    rc=$?
    [ "$rc" = 1 ] || fail "without a display: exit $rc ($(cat "$work/err"))"
    [ "$(wc -l < "$work/out")" = 4 ] || fail "without a display: $(cat "$work/out")"
    ! ldd "$program" | grep -Eq "gtk|gdk|libX11|wx_gtk" || fail "links a GUI library: $(ldd "$program")"
    ;;
german)
    for variable in LANGUAGE LC_MESSAGES; do
        env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$variable=de_DE.UTF-8" \
            "$program" compare "$base" "$work/changed.quib" > "$work/out" 2> "$work/err"
        rc=$?
        [ "$rc" = 1 ] || fail "$variable: exit $rc"
        grep -q "^unterschiedlich${tab}Allgemeine Einstellungen${tab}Automatische Rufannahme${tab}" "$work/out" ||
            fail "$variable: not German: $(cat "$work/out")"
        grep -q "nicht gelesen$" "$work/out" || fail "$variable: no 'nicht gelesen': $(cat "$work/out")"
    done
    LANGUAGE=de "$program" --help | grep -q "Aufruf" || fail "German usage"
    ;;
options)
    run --help
    [ "$rc" = 0 ] || fail "--help: exit $rc"
    grep -q "^Usage: quib_compare compare A.quib B.quib" "$work/out" || fail "--help: $out"
    run --version
    [ "$rc" = 0 ] || fail "--version: exit $rc"
    [[ "$out" =~ ^quib_compare\ [0-9]+\.[0-9]+$ ]] || fail "--version: $out"
    ;;
*) fail "no case $case_name" ;;
esac
echo "ok: $case_name"
