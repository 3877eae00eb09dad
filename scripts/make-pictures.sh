#!/usr/bin/env bash
# Draws Quintavio's own pictures and writes them into the source tree:
#   app/resources/splash.jpg                     the 740 x 319 splash picture
#   app/resources/icons/<name>.png               16 x 16 button pictures
#   app/resources/icons/<name>-disabled.png      their greyed state
#   app/resources/icons/quintavio.svg            the application icon (written here)
#   app/resources/icons/quintavio.png            the same at 128 x 128, for the window
#   packaging/icons/hicolor/NxN/apps/quintavio.png  the icon rendered at the usual sizes
# Needs ImageMagick (convert), rsvg-convert (librsvg2-bin) and fonts-liberation.
# The results are committed; run this again only when a picture should change.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in convert rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "make-pictures: $tool is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
done
fontdir=/usr/share/fonts/truetype/liberation
bold="$fontdir/LiberationSans-Bold.ttf"
regular="$fontdir/LiberationSans-Regular.ttf"
[ -r "$bold" ] || { echo "make-pictures: $bold is missing (install fonts-liberation)" >&2; exit 1; }

res=app/resources
icons=$res/icons
mkdir -p "$icons"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Deterministic output: no time stamps or other chunks that change from run to run.
strip=(-strip -define png:exclude-chunks=date,time)

# ---------------------------------------------------------------- splash picture
# A warm evening gradient, the program's name, a drawn cinquina on lotto balls, the
# date of the release and a hint to click. The control showing it is 742 x 316, so the
# bottom rows are clipped: nothing important is drawn below y = 300.
ball() { # ball X Y COLOUR NUMBER -> convert arguments drawing one lotto ball
  local x=$1 y=$2 colour=$3 number=$4 r=38
  printf '%s\n' \
    -fill 'rgba(60,20,0,0.35)' -stroke none -draw "ellipse $((x + 4)),$((y + r + 4)) $((r - 4)),7 0,360" \
    -fill "$colour" -stroke 'rgb(90,20,0)' -strokewidth 2 -draw "circle $x,$y $((x + r)),$y" \
    -fill 'rgba(255,255,255,0.30)' -stroke none -draw "ellipse $((x - 12)),$((y - 16)) 16,10 -30,330" \
    -fill 'rgb(255,250,235)' -stroke 'rgb(120,60,20)' -strokewidth 1 -draw "circle $x,$y $((x + 22)),$y" \
    -fill 'rgb(60,20,10)' -stroke none -font "$bold" -pointsize 24 \
    -draw "text $((x - (${#number} * 7))),$((y + 9)) '$number'"
}
mapfile -t balls < <(
  ball 150 172 'rgb(200,30,30)' 7
  ball 260 172 'rgb(230,110,20)' 23
  ball 370 172 'rgb(215,170,20)' 45
  ball 480 172 'rgb(40,140,70)' 61
  ball 590 172 'rgb(30,80,170)' 90
)
convert -size 740x319 gradient:'rgb(255,214,120)-rgb(196,72,24)' \
  -fill 'rgba(255,255,255,0.10)' -stroke none \
  -draw 'circle 640,40 640,150' -draw 'circle 80,290 80,360' \
  -fill 'rgba(120,30,0,0.25)' -draw 'rectangle 0,0 740,6' -draw 'rectangle 0,290 740,319' \
  -font "$bold" -pointsize 64 \
  -fill 'rgba(90,20,0,0.45)' -draw "text 44,86 'Quintavio'" \
  -fill 'rgb(255,248,225)' -stroke 'rgb(120,30,0)' -strokewidth 2 -draw "text 40,82 'Quintavio'" \
  -stroke none -font "$regular" -pointsize 20 -fill 'rgb(90,25,0)' \
  -draw "text 44,112 'utility per lo studio del Lotto italiano'" \
  -font "$bold" -pointsize 40 -fill 'rgb(255,248,225)' -stroke 'rgb(120,30,0)' -strokewidth 1 \
  -draw "text 560,82 '1/2004'" -stroke none \
  "${balls[@]}" \
  -font "$bold" -pointsize 20 -fill 'rgb(255,248,225)' \
  -draw "text 255,276 'Fai un Click per entrare'" \
  -font "$regular" -pointsize 13 -fill 'rgb(255,235,200)' \
  -draw "text 530,276 'programma di pubblico dominio'" \
  "${strip[@]}" -sampling-factor 4:2:0 -quality 86 -interlace none "$res/splash.jpg"

# ---------------------------------------------------------------- button pictures
# Each is drawn at 16 x 16 on a transparent ground with pixel-centred coordinates.
icon() { # icon NAME draw-arguments...
  local name=$1; shift
  convert -size 16x16 xc:none "$@" "${strip[@]}" "PNG32:$icons/$name.png"
  # The greyed state: no colour, lighter, half transparent, as a disabled button shows.
  convert "$icons/$name.png" -colorspace Gray -colorspace sRGB -level -35%,100% \
    -channel A -evaluate multiply 0.55 +channel "${strip[@]}" "PNG32:$icons/$name-disabled.png"
}
red=(-fill 'rgb(220,30,30)' -stroke 'rgb(120,0,0)' -strokewidth 1)

icon indietro "${red[@]}" -draw 'polygon 1.5,8 7.5,2.5 7.5,5.5 14.5,5.5 14.5,10.5 7.5,10.5 7.5,13.5'
icon avanti "${red[@]}" -draw 'polygon 14.5,8 8.5,2.5 8.5,5.5 1.5,5.5 1.5,10.5 8.5,10.5 8.5,13.5'
icon ultima "${red[@]}" -draw 'polygon 8,1.5 13.5,7.5 10.5,7.5 10.5,14.5 5.5,14.5 5.5,7.5 2.5,7.5'

# A pencil lying from the lower left to the upper right: point, wooden body, eraser.
icon correggi -stroke 'rgb(70,50,20)' -strokewidth 1 \
  -fill 'rgb(240,200,60)' -draw 'polygon 4.5,10 11,3.5 13,5.5 6.5,12' \
  -fill 'rgb(240,150,160)' -draw 'polygon 11,3.5 12.5,2 14.5,4 13,5.5' \
  -fill 'rgb(245,220,180)' -draw 'polygon 4.5,10 6.5,12 2,14.5 1.5,14.5 1.5,14' \
  -stroke none -fill 'rgb(40,40,40)' -draw 'polygon 1.5,13 3,14.5 1.5,14.5'

# A computer screen on its stand.
icon grabber -stroke 'rgb(40,40,50)' -strokewidth 1 \
  -fill 'rgb(200,200,205)' -draw 'rectangle 1.5,1.5 14.5,11.5' \
  -fill 'rgb(40,110,200)' -draw 'rectangle 3.5,3.5 12.5,9.5' \
  -stroke none -fill 'rgb(150,200,250)' -draw 'rectangle 4,4 7,5' \
  -stroke 'rgb(40,40,50)' -fill 'rgb(160,160,165)' -draw 'rectangle 6.5,11.5 9.5,13.5' \
  -draw 'rectangle 3.5,13.5 12.5,14.5'

# A floppy disk: dark body, metal shutter at the top, paper label at the bottom.
icon salva -stroke 'rgb(10,20,60)' -strokewidth 1 \
  -fill 'rgb(40,60,140)' -draw 'polygon 1.5,1.5 12.5,1.5 14.5,3.5 14.5,14.5 1.5,14.5' \
  -fill 'rgb(200,205,215)' -draw 'rectangle 4.5,1.5 11.5,5.5' \
  -stroke none -fill 'rgb(40,60,140)' -draw 'rectangle 9,2 10,5' \
  -stroke 'rgb(10,20,60)' -fill 'rgb(250,250,245)' -draw 'rectangle 3.5,8.5 12.5,14.5' \
  -stroke 'rgb(110,120,150)' -draw 'line 5,11.5 11,11.5'

# An open folder: the back of the folder with its tab, a sheet of paper, the front flap.
icon apri -stroke 'rgb(110,80,10)' -strokewidth 1 \
  -fill 'rgb(220,170,50)' -draw 'polygon 0.5,3.5 5.5,3.5 6.5,4.5 12.5,4.5 12.5,13.5 0.5,13.5' \
  -stroke 'rgb(150,150,150)' -fill 'rgb(255,255,255)' -draw 'rectangle 2.5,2.5 10.5,9.5' \
  -stroke 'rgb(110,80,10)' -fill 'rgb(250,210,90)' -draw 'polygon 3.5,7.5 15.5,7.5 12.5,13.5 0.5,13.5'

# ---------------------------------------------------------------- application icon
# A red lotto ball with a white disc bearing a Q, on a warm rounded square.
cat >"$icons/quintavio.svg" <<'SVG'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Quintavio</title>
  <defs>
    <linearGradient id="ground" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#ffd678"/>
      <stop offset="1" stop-color="#e0782c"/>
    </linearGradient>
    <radialGradient id="ball" cx="0.38" cy="0.32" r="0.75">
      <stop offset="0" stop-color="#ff7a6a"/>
      <stop offset="0.55" stop-color="#d2231e"/>
      <stop offset="1" stop-color="#7a0c08"/>
    </radialGradient>
  </defs>
  <rect x="8" y="8" width="240" height="240" rx="44" fill="url(#ground)" stroke="#9a3c0c" stroke-width="6"/>
  <ellipse cx="134" cy="222" rx="78" ry="12" fill="#6a2400" opacity="0.35"/>
  <circle cx="128" cy="124" r="96" fill="url(#ball)" stroke="#6a0a06" stroke-width="4"/>
  <ellipse cx="96" cy="76" rx="30" ry="18" fill="#ffffff" opacity="0.35" transform="rotate(-30 96 76)"/>
  <circle cx="128" cy="124" r="56" fill="#fffaeb" stroke="#7a3c14" stroke-width="3"/>
  <circle cx="126" cy="120" r="28" fill="none" stroke="#3c140a" stroke-width="13"/>
  <path d="M136 132 L160 158" stroke="#3c140a" stroke-width="14" stroke-linecap="round"/>
</svg>
SVG
for n in 16 22 24 32 48 64 128 256; do
  out=packaging/icons/hicolor/${n}x${n}/apps
  mkdir -p "$out"
  rsvg-convert -w "$n" -h "$n" "$icons/quintavio.svg" -o "$tmp/icon.png"
  convert "$tmp/icon.png" "${strip[@]}" "PNG32:$out/quintavio.png"
done

# The window's own icon, as PNG: the program's Qt has no SVG reader.
rsvg-convert -w 128 -h 128 "$icons/quintavio.svg" -o "$tmp/icon.png"
convert "$tmp/icon.png" "${strip[@]}" "PNG32:$icons/quintavio.png"

echo "make-pictures: $(stat -c %s "$res/splash.jpg") bytes in $res/splash.jpg"
