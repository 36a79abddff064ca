#!/usr/bin/env bash
# Checks a catalogue against a template made here and now from the sources,
# with the extraction options of the `pot` target, so that a new text fails
# until it is translated, whether or not po/quib_configure.pot was remade:
#   covers    every text of the sources has a translation (msgcmp);
#   complete  none is left untranslated or fuzzy: the catalogue is brought up
#             to the template in a temporary copy, as msgmerge would do it,
#             and msgfmt counts what is left.
#   catalogue_complete.sh covers|complete CATALOGUE.po SOURCE_DIR MSGCMP MSGMERGE MSGFMT \
#                         XGETTEXT [XGETTEXT OPTION...]
set -euo pipefail
check=$1 catalogue=$2 sources=$3 msgcmp=$4 msgmerge=$5 msgfmt=$6 xgettext=$7
shift 7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
template="$work/quib_configure.pot"
# Every source of src/, as the pot target takes them.
(cd "$sources" && find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$work/files")
(cd "$sources" && "$xgettext" "$@" --files-from="$work/files" -o "$template")
[ -s "$template" ] || { echo "no texts extracted from $sources/src"; exit 1; }
# The catalogue brought up to the template in a temporary copy, as msgmerge
# would do it: what is left to translate shows there with its source line.
"$msgmerge" --quiet -o "$work/merged.po" "$catalogue" "$template"
texts_to_translate() {
  if command -v msgattrib >/dev/null; then
    echo "The texts to translate:"
    msgattrib --only-fuzzy --no-obsolete "$work/merged.po" | sed "1,/^$/d"
    msgattrib --untranslated --no-obsolete "$work/merged.po" | sed "1,/^$/d"
  fi
}
case "$check" in
  covers)
    "$msgcmp" "$catalogue" "$template" || { texts_to_translate; exit 1; } ;;
  complete)
    # The counts are read in English.
    counts=$(LC_ALL=C LANGUAGE= "$msgfmt" --statistics -o /dev/null "$work/merged.po" 2>&1)
    echo "$(basename "$catalogue"): $counts"
    case "$counts" in
      *untranslated*|*fuzzy*) texts_to_translate; exit 1 ;;
    esac ;;
  *)
    echo "unknown check: $check"; exit 2 ;;
esac
