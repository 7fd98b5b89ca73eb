#!/usr/bin/env bash
# Rescans src/gui for translatable texts into our English translation and fills every text that has
# no translation yet with its English source, so the compiled file carries every text.
# Usage: scripts/update-translations.sh   (from anywhere; needs lupdate and python3)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
ts="$root/resources/translations/lang_Eng.ts"

lupdate=$(command -v lupdate || true)
[[ -n "$lupdate" ]] || lupdate=/usr/lib/qt5/bin/lupdate
if [[ ! -x "$lupdate" ]]; then
  echo "update-translations: lupdate not found (Debian package qttools5-dev-tools)" >&2
  exit 1
fi

mkdir -p "$(dirname "$ts")"
# No source locations: line numbers would change the file with every edit elsewhere.
"$lupdate" -silent -no-obsolete -locations none -source-language en -target-language en \
  -extensions cpp,h,ui -I "$root/src" "$root/src/gui" -ts "$ts"

python3 - "$ts" <<'PY'
import sys
import xml.etree.ElementTree as ET

path = sys.argv[1]
tree = ET.parse(path)
filled = 0
for message in tree.iter("message"):
    source = message.findtext("source", default="")
    translation = message.find("translation")
    if translation is None:
        translation = ET.SubElement(message, "translation")
    if translation.get("type") not in ("unfinished", None):
        continue  # obsolete or vanished texts are left as lupdate wrote them
    forms = translation.findall("numerusform")
    if message.get("numerus") == "yes":
        if not forms:
            forms = [ET.SubElement(translation, "numerusform")]
        empty = [form for form in forms if not (form.text or "")]
        for form in empty:
            form.text = source
        changed = bool(empty)
    else:
        changed = not (translation.text or "")
        if changed:
            translation.text = source
    if translation.get("type") == "unfinished":
        del translation.attrib["type"]
        changed = True
    filled += changed

ET.indent(tree, space="    ")
with open(path, "w", encoding="utf-8") as out:
    out.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
    tree.write(out, encoding="unicode")
    out.write("\n")
print(f"update-translations: {filled} text(s) filled in {path}")
PY
