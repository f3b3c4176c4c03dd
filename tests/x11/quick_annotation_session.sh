#!/usr/bin/env bash
# The everyday screenshot task in the real window, with every action a user makes counted:
#   quick_annotation_session.sh ZORBIX SCREEN_GRAB SAMPLE OUT
# A screenshot of the editor showing SAMPLE is taken and opened as a picture; an arrow, a red rectangle, a
# numbered step and a text go onto it, a region of it is blurred and Ctrl+S saves the PNG. A key, a click,
# a drag and a typed text each count as one action (opening the screenshot is not counted, as in the
# comparison with other annotators). The script prints the counts and fails when the task takes more than
# 13 actions, the blur more than 2, or when the saved picture does not show the red marks and the blur.
# Screenshots of the steps go to OUT.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/session_support.sh"
zorbix=$1 grab=$2 sample=$3 out=$4
mkdir -p "$out"
work=$(mktemp -d)
editor=
cleanup() {
  if [ -n "$editor" ] && kill -0 "$editor" 2>/dev/null; then kill "$editor" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "quick_annotation_session: $*" >&2
  "$grab" "$out/quick_failed.png" || true
  exit 1
}

own_home "$work"
cp "$sample" "$work/sample.zorbx"
cd "$work"

# The screenshot: the editor with the sample, as a user would capture it.
"$zorbix" sample.zorbx &
editor=$!
win=$(window '^sample\.zorbx - Zorbix$' 60) || fail "the editor's window did not show"
sleep 1
"$grab" "$work/shot.png" || fail "no screenshot to annotate"
cp "$work/shot.png" "$work/original.png"
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+shift+x
ended "$editor" 60 || fail "the first editor did not end"
editor=

"$zorbix" "$work/shot.png" &
editor=$!
win=$(window '^shot\.png - Zorbix$' 60) || fail "the screenshot did not open"
sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"
# Points of the window by fractions of its size: the picture fills the middle of the view area.
px() { echo $((X + WIDTH * $1 / 100)); }
py() { echo $((Y + HEIGHT * $1 / 100)); }

declare -A count=()
order=()
act() {  # act PART: one action of the user for that part of the task
  [ -n "${count[$1]+x}" ] || order+=("$1")
  count[$1]=$(( ${count[$1]:-0} + 1 ))
}
settle() { sleep 0.4; }
key() { act "$1"; xdotool key --clearmodifiers "$2"; settle; }
click() { act "$1"; xdotool mousemove "$2" "$3"; settle; xdotool click 1; settle; }
drag() {
  act "$1"
  xdotool mousemove "$2" "$3"; settle
  xdotool mousedown 1; sleep 0.1
  for i in 1 2 3 4; do
    xdotool mousemove $(( $2 + ($4 - $2) * i / 4 )) $(( $3 + ($5 - $3) * i / 4 )); sleep 0.1
  done
  xdotool mouseup 1; settle
}
typed() { act "$1"; xdotool type --delay 40 "$2"; settle; }
shot() { sleep 0.3; "$grab" "$out/$1.png" || fail "no screenshot $1"; }

shot quick_0_opened
key arrow a
drag arrow "$(px 20)" "$(py 72)" "$(px 33)" "$(py 63)"
key rectangle r
drag rectangle "$(px 37)" "$(py 38)" "$(px 52)" "$(py 52)"
key step n
click step "$(px 56)" "$(py 36)"
key text t
click text "$(px 20)" "$(py 75)"
typed text "Look here"
# A click elsewhere ends the text.
click text "$(px 45)" "$(py 80)"
shot quick_1_annotated
"$grab" "$work/before_blur.png"
bx0=$(px 19) by0=$(py 48) bx1=$(px 36) by1=$(py 57)
key blur b
drag blur "$bx0" "$by0" "$bx1" "$by1"
shot quick_2_blurred
"$grab" "$work/after_blur.png"
before=$(stat -c %Y "$work/shot.png")
sleep 1
key save ctrl+s
deadline=$((SECONDS + 60))
until [ "$(stat -c %Y "$work/shot.png")" -gt "$before" ]; do
  [ $SECONDS -lt "$deadline" ] || fail "Ctrl+S did not save the picture"
  sleep 0.2
done
shot quick_3_saved

total=0
line=""
for part in "${order[@]}"; do
  total=$((total + count[$part]))
  line+="$part ${count[$part]}, "
done
echo "quick_annotation_session: actions: ${line%, }; total $total"
[ "$total" -le 13 ] || fail "the task took $total actions (at most 13)"
[ "${count[blur]}" -le 2 ] || fail "the blur took ${count[blur]} actions (at most 2)"

# The saved picture shows red marks the screenshot did not have, and the blurred region on the screen lost
# most of its detail.
python3 - "$work/original.png" "$work/shot.png" "$work/before_blur.png" "$work/after_blur.png" \
  "$((bx0 + 8))" "$((by0 + 8))" "$((bx1 - 8))" "$((by1 - 8))" <<'EOF' || fail "the result does not show the task"
import struct, sys, zlib

def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            w, h, depth, colour = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    assert depth == 8 and colour in (2, 6), (path, depth, colour)
    bpp = 3 if colour == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows

def red(img):
    w, h, bpp, rows = img
    return sum(1 for r in rows for x in range(0, w * bpp, bpp) if r[x] > 180 and r[x + 1] < 90 and r[x + 2] < 90)

def detail(img, x0, y0, x1, y1):
    w, h, bpp, rows = img
    return sum(abs(rows[y][x * bpp + k] - rows[y][(x + 1) * bpp + k])
               for y in range(y0, y1) for x in range(x0, x1 - 1) for k in range(3))

original, saved = read_png(sys.argv[1]), read_png(sys.argv[2])
added = red(saved) - red(original)
box = [int(v) for v in sys.argv[5:9]]
sharp, soft = detail(read_png(sys.argv[3]), *box), detail(read_png(sys.argv[4]), *box)
print('quick_annotation_session: red pixels added %d; detail in the blurred region %d -> %d' % (added, sharp, soft))
sys.exit(0 if added >= 500 and saved[:2] == original[:2] and soft * 2 < sharp else 1)
EOF
xdotool key --clearmodifiers ctrl+shift+x
ended "$editor" 60 || fail "Ctrl+Shift+X did not end the editor"
editor=
echo "quick_annotation_session: passed; screenshots in $out"
