#!/usr/bin/env bash
# Makes the small JPEG fixtures of the reader tests into tests/data with the
# reference tools (cjpeg, jpegtran, wrjpgcom, exiftool, ImageMagick). Run it
# again after changing it; the outputs are committed.
set -euo pipefail
cd "$(dirname "$0")/data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A 67 x 45 photograph-like source: crosses the 8 and 16 pixel blocks with
# partial edge blocks.
convert -size 67x45 -seed 7 plasma:fractal -blur 0x1 -depth 8 "$tmp/src.ppm"

cjpeg -grayscale -quality 85 "$tmp/src.ppm" > gray.jpg
cjpeg -sample 2x2 -quality 85 "$tmp/src.ppm" > s420.jpg
cjpeg -sample 2x1 -quality 85 "$tmp/src.ppm" > s422.jpg
cjpeg -sample 1x1 -quality 85 "$tmp/src.ppm" > s444.jpg
cjpeg -progressive -quality 85 "$tmp/src.ppm" > progressive.jpg
cjpeg -restart 1 -quality 85 "$tmp/src.ppm" > restarts.jpg
cjpeg -arithmetic -quality 85 "$tmp/src.ppm" > arithmetic.jpg
# Adobe CMYK as ImageMagick writes it (inverted inks, APP14).
convert "$tmp/src.ppm" -colorspace CMYK -quality 85 cmyk.jpg

# Orientations 1 to 8 on a 4:4:4 file.
for o in 1 2 3 4 5 6 7 8; do
  exiftool -q -q -n -Orientation=$o -o orient$o.jpg s444.jpg
done

# A comment with the byte 0xE9, XMP and IPTC keywords.
printf 'caf\xe9' > "$tmp/comment.txt"
wrjpgcom -cfile "$tmp/comment.txt" s420.jpg > comment.jpg
exiftool -q -q -XMP-dc:Title='Harbour' -o xmp.jpg s420.jpg
exiftool -q -q -IPTC:Keywords=harbour -IPTC:Keywords=boats -IPTC:By-line='A. Person' -o iptc.jpg s420.jpg

# An ICC profile in three APP2 chunks stored in the order 2, 1, 3; two Exif
# segments (the second with Orientation 3); a truncated file; a tables-only
# stream.
python3 - "$tmp" <<'PY'
import struct, sys, os
tmp = sys.argv[1]
src = open('s420.jpg', 'rb').read()
profile = open('/usr/share/color/icc/colord/Rec709.icc', 'rb').read()
n = 3
size = (len(profile) + n - 1) // n
chunks = [profile[i*size:(i+1)*size] for i in range(n)]
def app(marker, payload):
    return b'\xff' + bytes([marker]) + struct.pack('>H', len(payload) + 2) + payload
segs = [app(0xE2, b'ICC_PROFILE\0' + bytes([i + 1, n]) + chunks[i]) for i in range(n)]
open('icc-chunks.jpg', 'wb').write(src[:2] + segs[1] + segs[0] + segs[2] + src[2:])

def exif(orientation):
    ifd = struct.pack('>H', 1) + struct.pack('>HHIHH', 0x112, 3, 1, orientation, 0) + struct.pack('>I', 0)
    return app(0xE1, b'Exif\0\0' + b'MM\0\x2a' + struct.pack('>I', 8) + ifd)
open('two-exif.jpg', 'wb').write(src[:2] + exif(6) + exif(3) + src[2:])

open('truncated.jpg', 'wb').write(src[:len(src) * 2 // 3])

# SOI, the tables up to the frame header, EOI.
sof = src.index(b'\xff\xc0')
open('tables-only.jpg', 'wb').write(src[:sof] + b'\xff\xd9')
PY

# Flat grey squares the arithmetic coder codes in about a hundred bytes: one
# of 2^31 samples or fewer (46340 on a side) and the smallest past that
# (46341), streamed through the encoder a row at a time.
for side in 46340 46341; do
  python3 - "$side" <<'PY' | cjpeg -grayscale -arithmetic > "flat-arithmetic-$side.jpg"
import sys
side = int(sys.argv[1])
out = sys.stdout.buffer
out.write(b'P5\n%d %d\n255\n' % (side, side))
row = b'\x80' * side
for _ in range(side):
    out.write(row)
PY
done
