#!/usr/bin/env bash
# Redraws every picture in this folder from ImageMagick drawing primitives:
# no fonts, no source images.
#
#   Run:   bash assets/make-assets.sh            (everything)
#          bash assets/make-assets.sh logo icon  (only those parts:
#                                                 icon splash logo glyphs)
#   Needs: ImageMagick 6.9 or newer (Debian package "imagemagick").
#
# Everything is drawn many times larger than the result and averaged down,
# so edges come out smooth and the @2x files hold real detail instead of
# enlarged pixels. Output is byte-for-byte repeatable: metadata and
# timestamps are stripped. ladoris.svg is written by hand (this script does
# not make it); it shares the heart outline and colours used here.
set -euo pipefail
cd "$(dirname "$0")"

if command -v convert >/dev/null 2>&1; then IM=(convert); else IM=(magick); fi
im() { "${IM[@]}" "$@"; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Same pixels must give the same file on every run.
PNG_OUT=(-strip -define "png:exclude-chunks=date,time" -depth 8)
# Full-resolution colour keeps the red edges sharp.
JPG_OUT=(-strip -quality 90 -sampling-factor 1x1 -interlace none)

calc() { awk "BEGIN { printf \"%.4f\", $* }"; }

# mvg S TX TY DRAWING -- scale the coordinates of a drawing by S and move
# them by TX,TY. Done on the numbers rather than with "scale", because
# ImageMagick splits curves into straight pieces before scaling them, which
# leaves visible corners on a drawing enlarged many times.
mvg() {
  awk -v s="$1" -v tx="$2" -v ty="$3" -v d="$4" 'BEGIN {
    while (match(d, /stroke-width[ ]+[0-9.]+|-?[0-9.]+,-?[0-9.]+/)) {
      m = substr(d, RSTART, RLENGTH)
      out = out substr(d, 1, RSTART - 1)
      if (m ~ /^stroke-width/) {
        split(m, w, " "); m = sprintf("stroke-width %.3f", w[2] * s)
      } else {
        split(m, v, ","); m = sprintf("%.3f,%.3f", v[1] * s + tx, v[2] * s + ty)
      }
      out = out m
      d = substr(d, RSTART + RLENGTH)
    }
    print out d }'
}

# The heart of the program icon, in a 48x48 box: two lobes, point down.
# ladoris.svg uses the same outline.
HEART="M24,43.5 C21,40.5 3,29.5 3,16.5 C3,9.5 8.2,4.5 14.5,4.5 C18.7,4.5 22.2,7 24,10.5 C25.8,7 29.3,4.5 33.5,4.5 C39.8,4.5 45,9.5 45,16.5 C45,29.5 27,40.5 24,43.5 Z"

# Colour schemes: centre, middle (at PCT % of the radius), edge, rim.
RED=("#ff9ab0" 45 "#ea2f55" "#a80f33" "#8e0c2c")
PINK=("#ffe3ea" 45 "#ff8fab" "#e2557a" "#c0395f")

# ramp OUT C0 PCT C1 C2 -- 1x100 colour lookup for -clut, C0 at the top.
ramp() {
  im -size "1x$2" "gradient:$3-$4" -size "1x$((100 - $2))" "gradient:$4-$5" \
     -append "$1"
}

# radial OUT W H CX CY R RAMP -- W x H radial gradient through RAMP.
radial() {
  im -size "$2x$3" -define gradient:center="$4,$5" \
     -define gradient:radii="$6,$6" radial-gradient:black-white "$7" -clut "$1"
}

# heart_sprite OUT N RIM C0 PCT C1 C2 RIMC [GLOSS]
# An upright shiny heart filling an N x N transparent square (N in drawing
# pixels). RIM is the outline width in 48-box units; GLOSS (0..1) the
# strength of the highlight on the left lobe.
heart_sprite() {
  local out=$1 n=$2 rim=$3 c0=$4 pct=$5 c1=$6 c2=$7 rc=$8 gloss=${9:-0.8}
  local f heart
  f=$(calc "$n / 48")
  # Pixel centres sit on whole numbers in ImageMagick, on halves in SVG.
  heart=$(mvg "$f" -0.5 -0.5 "path '$HEART'")

  ramp "$TMP/ramp.png" "$pct" "$c0" "$c1" "$c2"
  radial "$TMP/fill.png" "$n" "$n" "$(calc "17 * $f - 0.5")" \
         "$(calc "14 * $f - 0.5")" "$(calc "34 * $f")" "$TMP/ramp.png"
  im -size "${n}x${n}" xc:black -fill white -stroke none \
     -draw "$heart" "$TMP/mask.png"
  im -size "${n}x${n}" xc:none -fill none -stroke "$rc" \
     -draw "$(mvg "$f" 0 0 "stroke-width $rim") stroke-linejoin round $heart" \
     "$TMP/rim.png"

  # Highlight: an ellipse tilted along the lobe, fading towards the centre.
  im -size "${n}x${n}" xc:black -fill white -stroke none \
     -draw "$(mvg "$f" -0.5 -0.5 "translate 14,13") rotate -35
            ellipse 0,0 $(calc "6.5 * $f"),$(calc "4 * $f") 0,360" \
     "$TMP/gmask.png"
  # The fade runs along the ellipse's short axis, as in ladoris.svg.
  im -size "${n}x${n}" \
     -define gradient:vector="$(calc "11.706 * $f - 0.5"),$(calc "9.723 * $f - 0.5"),$(calc "16.294 * $f - 0.5"),$(calc "16.277 * $f - 0.5")" \
     gradient:white-black "$TMP/gmask.png" -compose Multiply -composite \
     -evaluate Multiply "$gloss" "$TMP/galpha.png"

  im "$TMP/fill.png" "$TMP/mask.png" -alpha off -compose CopyOpacity -composite \
     "$TMP/rim.png" -compose Over -composite \
     \( -size "${n}x${n}" xc:white "$TMP/galpha.png" -alpha off \
        -compose CopyOpacity -composite \) -compose Over -composite \
     "$out"
}

# rotate_sprite IN ANGLE OUT -- turn a sprite clockwise about its centre.
rotate_sprite() {
  im "$1" -background none -virtual-pixel transparent -distort SRT "$2" "$3"
}

# soft_shadow IN BLUR OPACITY COLOUR OUT -- a blurred, tinted copy of IN's
# shape.
soft_shadow() {
  im "$1" -alpha extract -blur "0x$2" -evaluate Multiply "$3" "$TMP/sh_a.png"
  im "$TMP/sh_a.png" -fill "$4" -colorize 100 "$TMP/sh_a.png" -alpha off \
     -compose CopyOpacity -composite "$5"
}

# shrink IN OUT W H -- average the drawing down to its final size.
shrink() {
  im "$1" -filter Box -resize "$3x$4!" "$2"
}

png_out() { im "$1" "${PNG_OUT[@]}" "PNG32:$2"; }

# ---------------------------------------------------------------- icon
# The program icon: one shiny red heart. Small sizes get a relatively
# wider rim so the outline still reads at 16 px.
icon_png() {  # SIZE RIM OUT
  local k=$((1024 / $1))
  [ "$k" -lt 4 ] && k=4
  heart_sprite "$TMP/icon_big.png" $(($1 * k)) "$2" "${RED[@]}"
  shrink "$TMP/icon_big.png" "$TMP/icon_small.png" "$1" "$1"
  png_out "$TMP/icon_small.png" "$3"
}
make_icon() {
  icon_png 16 2.6 "$TMP/icon16.png"
  icon_png 32 1.9 "$TMP/icon32.png"
  icon_png 48 1.5 ladoris-48.png
  icon_png 256 1.5 ladoris-256.png
  im "$TMP/icon16.png" "$TMP/icon32.png" ladoris-48.png ladoris-256.png \
     -strip ladoris.ico
}

# -------------------------------------------------------------- splash
# Two overlapping hearts, a big red one and a smaller pink one in front,
# on a soft rose glow, with three small hearts drifting up to the right.
make_splash() {
  local K=8 W=129 H=137 sw sh
  sw=$((W * K)); sh=$((H * K))
  px() { calc "$1 * $K"; }
  at() { printf '+%d+%d' "$(($1 * K))" "$(($2 * K))"; }

  im -size 1x40 "gradient:#fffafb-#fbdde5" -size 1x60 "gradient:#fbdde5-#eea3b8" \
     -append "$TMP/sp_ramp.png"
  radial "$TMP/sp_bg.png" "$sw" "$sh" "$(px 62)" "$(px 58)" "$(px 100)" \
         "$TMP/sp_ramp.png"
  # A pale halo behind the hearts.
  im -size "${sw}x${sh}" xc:none -fill "#ffffffc8" -stroke none \
     -draw "ellipse $(px 64),$(px 66) $(px 50),$(px 46) 0,360" \
     -blur "0x$(px 12)" "$TMP/sp_glow.png"

  heart_sprite "$TMP/sp_red.png" "$(px 90)" 1.2 "${RED[@]}"
  rotate_sprite "$TMP/sp_red.png" -12 "$TMP/sp_red_r.png"
  soft_shadow "$TMP/sp_red_r.png" "$(px 3)" 0.45 "#8e1f3f" "$TMP/sp_red_s.png"

  heart_sprite "$TMP/sp_pink.png" "$(px 62)" 1.4 "${PINK[@]}" 0.9
  rotate_sprite "$TMP/sp_pink.png" 14 "$TMP/sp_pink_r.png"
  soft_shadow "$TMP/sp_pink_r.png" "$(px 3)" 0.45 "#8e1f3f" "$TMP/sp_pink_s.png"

  heart_sprite "$TMP/sp_t1.png" "$(px 14)" 2.5 "${PINK[@]}" 0.6
  rotate_sprite "$TMP/sp_t1.png" 18 "$TMP/sp_t1_r.png"
  heart_sprite "$TMP/sp_t2.png" "$(px 10)" 3 "${PINK[@]}" 0.5
  rotate_sprite "$TMP/sp_t2.png" -10 "$TMP/sp_t2_r.png"
  heart_sprite "$TMP/sp_t3.png" "$(px 7)" 3.5 "${PINK[@]}" 0.4
  rotate_sprite "$TMP/sp_t3.png" 8 "$TMP/sp_t3_r.png"

  im "$TMP/sp_bg.png" \
     "$TMP/sp_glow.png" -compose Over -composite \
     "$TMP/sp_red_s.png"  -geometry "$(at 9 28)"   -composite \
     "$TMP/sp_red_r.png"  -geometry "$(at 7 24)"   -composite \
     "$TMP/sp_pink_s.png" -geometry "$(at 60 62)"  -composite \
     "$TMP/sp_pink_r.png" -geometry "$(at 58 58)"  -composite \
     "$TMP/sp_t1_r.png"   -geometry "$(at 100 22)" -composite \
     "$TMP/sp_t2_r.png"   -geometry "$(at 110 8)"  -composite \
     "$TMP/sp_t3_r.png"   -geometry "$(at 96 6)"   -composite \
     -alpha off "$TMP/splash_big.png"
  shrink "$TMP/splash_big.png" "$TMP/splash1.png" "$W" "$H"
  shrink "$TMP/splash_big.png" "$TMP/splash2.png" $((W * 2)) $((H * 2))
  im "$TMP/splash1.png" "${JPG_OUT[@]}" splash.jpg
  im "$TMP/splash2.png" "${JPG_OUT[@]}" splash@2x.jpg
}

# ---------------------------------------------------------------- logo
# A small heart beating once every two seconds: it swells and shrinks
# along a cosine over 20 frames of 100 ms, on a transparent background, so
# that it sits on any window colour. A GIF pixel is either opaque or not:
# the heart's soft edge is laid on its own rim colour and cut at half
# coverage, which reads as its outline on a light or a dark window. Each
# frame is whole and replaces the last (disposal to the background).
logo_gif() {  # SIZE RIM OUT
  local size=$1 rim=$2 out=$3 k=$((400 / $1)) frames=() i n big
  big=$(($1 * k))
  for i in $(seq 0 19); do
    # Box side from 0.82 to 1.02 of the picture.
    n=$(awk -v i="$i" -v s="$size" -v k="$k" 'BEGIN {
          u = (1 - cos(2 * 3.14159265358979 * i / 20)) / 2
          printf "%d", (0.82 + 0.20 * u) * s * k + 0.5 }')
    heart_sprite "$TMP/logo_h.png" "$n" "$rim" "${RED[@]}"
    im -size "${big}x${big}" xc:none "$TMP/logo_h.png" \
       -geometry "+$(((big - n) / 2))+$(((big - n) / 2))" -composite \
       -filter Box -resize "${size}x${size}!" "$TMP/logo_soft.png"
    im "$TMP/logo_soft.png" -background "${RED[4]}" -alpha remove -alpha off \
       \( "$TMP/logo_soft.png" -alpha extract -threshold 50% \) \
       -compose CopyOpacity -composite "$TMP/logo_$i.png"
    frames+=("$TMP/logo_$i.png")
  done
  im -delay 10 -loop 0 -dispose Background "${frames[@]}" -background none +dither \
     -colors 255 -strip "$out"
}
make_logo() {
  logo_gif 25 2.2 logo.gif
  logo_gif 50 1.7 logo@2x.gif
}

# --------------------------------------------------------- menu glyphs
# Glyphs are designed on a 16-unit grid and drawn G times larger; the same
# drawing gives the 16 px and the 32 px file.
G=32
GS=$((16 * G))
g() { mvg "$G" -0.5 -0.5 "$1"; }

# qmark DX DY S COLOUR WIDTH -- a question mark on the 16-unit grid, scaled
# by S about (8,8), then moved by DX,DY. Round joins: ImageMagick's mitred
# joins on wide curves spill outside the stroke.
qmark() {
  mvg "$3" "$(calc "8 - 8 * $3 + $1")" "$(calc "8 - 8 * $3 + $2")" \
      "fill none stroke $4 stroke-width $5
       stroke-linecap round stroke-linejoin round
       path 'M5.7,5.6 C5.7,4.4 6.7,3.5 8,3.5 C9.35,3.5 10.3,4.4 10.3,5.6 C10.3,7.1 8,7.3 8,9.3'
       fill $4 stroke none
       circle 8,12 8,$(calc "12 + 0.58 * $5")"
}

# glyph_out BIG NAME -- write NAME.png (16 px) and NAME@2x.png (32 px).
glyph_out() {
  shrink "$1" "$TMP/g16.png" 16 16
  shrink "$1" "$TMP/g32.png" 32 32
  png_out "$TMP/g16.png" "$2.png"
  png_out "$TMP/g32.png" "$2@2x.png"
}

# Help menu item: a white question mark on a blue ball.
make_menu_help() {
  ramp "$TMP/ramp.png" 50 "#9fd0ff" "#3a82e0" "#1a4fa8"
  radial "$TMP/ball.png" "$GS" "$GS" "$(calc "6 * $G")" "$(calc "5 * $G")" \
         "$(calc "11 * $G")" "$TMP/ramp.png"
  im "$TMP/ball.png" \
     \( -size "${GS}x${GS}" xc:black -fill white -draw "$(g "circle 8,8 8,15.5")" \) \
     -alpha off -compose CopyOpacity -composite \
     \( -size "${GS}x${GS}" xc:none -fill none -stroke "#17438c" \
        -draw "$(g "stroke-width 1 circle 8,8 8,15")" \) -compose Over -composite \
     \( -size "${GS}x${GS}" xc:none -draw "$(g "$(qmark 0 0 1 white 2)")" \) \
     -compose Over -composite "$TMP/help_big.png"
  glyph_out "$TMP/help_big.png" menu-help
}

# Home page menu item: a house with a red roof and a heart for a window.
make_menu_home() {
  local roof="path 'M0.8,8.6 L8,1.6 L15.2,8.6 Z'"
  ramp "$TMP/ramp.png" 50 "#ff8a98" "#e2374f" "#a81a31"
  radial "$TMP/roof_fill.png" "$GS" "$GS" "$(calc "6 * $G")" "$(calc "3 * $G")" \
         "$(calc "10 * $G")" "$TMP/ramp.png"
  im -size "${GS}x${GS}" xc:none -stroke none \
     -draw "$(g "fill #6e4a2c rectangle 11,2.5 13,7
                 fill #8f6440 rectangle 11.5,3 12.5,7
                 fill #8a6a4a rectangle 2.5,7 13.5,15
                 fill #fff7ea rectangle 3.5,7 12.5,14
                 fill #8a5530 rectangle 9,9.5 12,14
                 fill #c07a45 rectangle 9.8,10.3 11.2,14
                 fill #f4d27a circle 10.5,12.1 10.5,12.5")" \
     -draw "fill #e8325a $(g "$(mvg "$(calc "4.3 / 48")" 3.6 9.2 "path '$HEART'")")" \
     \( "$TMP/roof_fill.png" \
        \( -size "${GS}x${GS}" xc:black -fill white -draw "$(g "$roof")" \) \
        -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
     -draw "$(g "fill none stroke #7d1326 stroke-width 0.9 stroke-linejoin round $roof")" \
     "$TMP/home_big.png"
  glyph_out "$TMP/home_big.png" menu-home
}

# Help speed button: a white question mark on a red heart.
make_help_button() {
  heart_sprite "$TMP/hb_heart.png" "$GS" 2.6 "${RED[@]}" 0.35
  im "$TMP/hb_heart.png" \
     \( -size "${GS}x${GS}" xc:none -draw "$(g "$(qmark 0 0.3 0.76 white 2.6)")" \) \
     -compose Over -composite "$TMP/hb_big.png"
  glyph_out "$TMP/hb_big.png" help-button
}

make_glyphs() {
  make_menu_help
  make_menu_home
  make_help_button
}

parts=("$@")
[ ${#parts[@]} -eq 0 ] && parts=(icon splash logo glyphs)
for part in "${parts[@]}"; do
  case $part in
    icon|splash|logo|glyphs) "make_$part" ;;
    *) echo "unknown part: $part (icon splash logo glyphs)" >&2; exit 2 ;;
  esac
done
