#!/bin/sh
# Regenerates resources/icons/ from the Debian package tango-icon-theme
# (public domain) and the hand-drawn SVGs in this folder (CC0).
# Not part of the build: the generated PNG/ICO files are committed.
# Needs: apt-get install tango-icon-theme librsvg2-bin imagemagick
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../icons"
T=/usr/share/icons/Tango
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# 1. Tango icons used as they are
cp "$T/32x32/actions/list-add.png"            "$out/Add.png"
cp "$T/32x32/actions/view-refresh.png"        "$out/Arrows-Sync-icon.png"
cp "$T/32x32/apps/system-file-manager.png"    "$out/Cabinet.png"
cp "$T/32x32/devices/camera-photo.png"        "$out/Camera.png"
cp "$T/32x32/places/folder.png"               "$out/Catalog.png"
cp "$T/32x32/actions/edit-copy.png"           "$out/Clone.png"
cp "$T/32x32/actions/edit-delete.png"         "$out/Delete.png"
cp "$T/32x32/mimetypes/x-office-document.png" "$out/Document.png"
cp "$T/32x32/apps/accessories-text-editor.png" "$out/Edit.png"
cp "$T/32x32/actions/system-log-out.png"      "$out/Exit.png"
cp "$T/32x32/actions/edit-find.png"           "$out/Find.png"
cp "$T/32x32/status/dialog-information.png"   "$out/Information.png"
cp "$T/32x32/actions/system-search.png"       "$out/Search.png"
cp "$T/32x32/actions/edit-select-all.png"     "$out/Select_all.png"
cp "$T/32x32/categories/preferences-system.png" "$out/Settings.png"
cp "$T/32x32/status/mail-attachment.png"      "$out/clip.png"
cp "$T/24x24/actions/go-next.png"             "$out/go-next-24.png"
cp "$T/24x24/actions/go-previous.png"         "$out/go-previous-24.png"

# 2. Hand-drawn SVGs
r() { rsvg-convert -w "$2" -h "$2" "$here/$1.svg" -o "$out/$3"; }
r Package1 32 Package1.png
r iconfinder_eye_298768 32 iconfinder_eye_298768.png
r close 32 close.png
r checked1 32 checked1.png
r unchecked 32 unchecked.png
r edit-clear-locationbar-rtl 16 edit-clear-locationbar-rtl.png
r fit-page 24 fit-page-24.png
r fit-width 24 fit-width-24.png

# 3. Zoom: Tango system-search.svg with a plus / minus drawn on the lens
S="$T/scalable/actions/system-search.svg"
zoom() {
  sed '/^<\/svg>[[:space:]]*$/d' "$S" > "$tmp/$1.svg"
  printf '<g fill="none"><path d="%s" stroke="#ffffff" stroke-width="7"/><path d="%s" stroke="#204a87" stroke-width="4"/></g>\n</svg>\n' "$2" "$2" >> "$tmp/$1.svg"
  rsvg-convert -w 24 -h 24 "$tmp/$1.svg" -o "$out/$1-24.png"
}
zoom zoom-in  "M 12,18 L 24,18 M 18,12 L 18,24"
zoom zoom-out "M 12,18 L 24,18"

# 4. Put / Take: Tango package-x-generic box with Tango go-down / go-up arrow
rsvg-convert -w 28 -h 28 "$T/scalable/mimetypes/package-x-generic.svg" -o "$tmp/box.png"
rsvg-convert -w 18 -h 18 "$T/scalable/actions/go-down.svg" -o "$tmp/down.png"
rsvg-convert -w 18 -h 18 "$T/scalable/actions/go-up.svg" -o "$tmp/up.png"
convert -size 32x32 xc:none "$tmp/box.png" -geometry +2+4 -composite "$tmp/down.png" -geometry +7+0 -composite "PNG32:$out/Put.png"
convert -size 32x32 xc:none "$tmp/box.png" -geometry +2+4 -composite "$tmp/up.png"   -geometry +7+0 -composite "PNG32:$out/Take.png"

# 5. Store.ico: Tango system-file-manager cabinet with the hand-drawn chip, 16/32/48/256
for n in 16 32 48 256; do
  if [ "$n" -le 32 ]; then cp "$T/${n}x${n}/apps/system-file-manager.png" "$tmp/cab$n.png"
  else rsvg-convert -w "$n" -h "$n" "$T/scalable/apps/system-file-manager.svg" -o "$tmp/cab$n.png"; fi
  c=$((n * 9 / 16))
  rsvg-convert -w "$c" -h "$c" "$here/Package1.svg" -o "$tmp/chip$n.png"
  convert "$tmp/cab$n.png" "$tmp/chip$n.png" -gravity southeast -geometry +0+0 -composite "PNG32:$tmp/store$n.png"
done
convert "$tmp/store16.png" "$tmp/store32.png" "$tmp/store48.png" "$tmp/store256.png" "$out/Store.ico"
echo "icons written to $out"
