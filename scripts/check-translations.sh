#!/usr/bin/env bash
# Fails when a text the timer shows has no translation in a catalogue of i18n/, or one still
# marked unfinished: each catalogue is brought up to date with the sources in a scratch copy
# (the committed file stays as it is) and every message of that copy must be translated.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate6 2>/dev/null || echo /usr/lib/qt6/bin/lupdate)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for ts in i18n/*.ts; do
    copy="$scratch/$(basename "$ts")"
    cp "$ts" "$copy"
    "$lupdate" -silent -no-obsolete -locations none -extensions cpp,h -I . \
        app ui data engine weather components -ts "$copy"
    python3 - "$copy" "$ts" <<'PY' || status=1
import sys
import xml.etree.ElementTree as ET

copy, name = sys.argv[1], sys.argv[2]
missing = []
for context in ET.parse(copy).getroot().iter("context"):
    where = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        forms = translation.findall("numerusform")
        texts = [f.text for f in forms] if message.get("numerus") == "yes" else [translation.text]
        if translation.get("type") in ("unfinished", "vanished", "obsolete") or not all(texts):
            missing.append(f"  {where}: {message.findtext('source')!r}")
if missing:
    print(f"{name}: {len(missing)} text(s) without a finished translation "
          "(cmake --build <build> --target update_translations, then translate them in "
          "Qt Linguist or the file itself):")
    print("\n".join(missing))
    sys.exit(1)
PY
done
exit $status
