#!/usr/bin/env bash
# Fails when a catalogue leaves a text of the template untranslated or fuzzy:
# the catalogue is brought up to the template in a temporary copy, as
# msgmerge would do it, and msgfmt counts what is left.
#   catalogue_complete.sh MSGMERGE MSGFMT CATALOGUE.po TEMPLATE.pot
set -euo pipefail
msgmerge=$1 msgfmt=$2 catalogue=$3 template=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$msgmerge" --quiet -o "$work/merged.po" "$catalogue" "$template"
# The counts are read in English.
counts=$(LC_ALL=C LANGUAGE= "$msgfmt" --statistics -o /dev/null "$work/merged.po" 2>&1)
echo "$(basename "$catalogue"): $counts"
case "$counts" in
  *untranslated*|*fuzzy*)
    if command -v msgattrib >/dev/null; then
      echo "The texts to translate:"
      msgattrib --only-fuzzy --no-obsolete "$work/merged.po" | sed "1,/^$/d"
      msgattrib --untranslated --no-obsolete "$work/merged.po" | sed "1,/^$/d"
    fi
    exit 1 ;;
esac
