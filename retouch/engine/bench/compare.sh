#!/usr/bin/env bash
# Side-by-side of the area fill with OpenCV's inpaint (Telea, Navier-Stokes)
# and G'MIC's patch-based inpaint on photographs with thin random scratches:
# time (G'MIC's includes reading and writing its files), and PSNR / SSIM over the scratched pixels against the untouched original.
#   compare.sh BUILD_DIR WORK_DIR PERCENT IMAGE...
# SIZE_W and SIZE_H, when set, resample every image to that size first.
# BUILD_DIR holds retouch/engine/larkfen_fill and retouch/engine/inpaint_compare (a Release build).
set -euo pipefail
build=$1 work=$2 percent=$3
shift 3
fill="$build/retouch/engine/larkfen_fill"
tool="$build/retouch/engine/inpaint_compare"
mkdir -p "$work"

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

echo "| image | size | marked | method | time (ms) | PSNR (dB) | SSIM |"
echo "|---|---|---|---|---|---|---|"
for image in "$@"; do
  name=$(basename "${image%.*}")
  src="$work/$name.png"
  "$tool" resize "$image" "$src" "${SIZE_W:-0}" "${SIZE_H:-0}"
  mask="$work/$name-mask.png"
  "$tool" mask "$src" "$mask" 1 "$percent"

  # The fill's own time (without reading and writing the files), default parameters and with Smoothing.
  tl=$("$fill" "$src" "$mask" "$work/$name-larkfen.png" | sed -n 's/.*filled in \([0-9]*\) ms.*/\1/p')
  ts=$("$fill" "$src" "$mask" "$work/$name-larkfen_smoothing.png" --smoothing | sed -n 's/.*filled in \([0-9]*\) ms.*/\1/p')
  tt=$("$tool" opencv "$src" "$mask" "$work/$name-telea.png" telea)
  tn=$("$tool" opencv "$src" "$mask" "$work/$name-ns.png" ns)
  t=$(date +%s%N)
  gmic -v - "$src" "$mask" -inpaint[0] [1],7,16,0.1,1,0,0,0.05,10,1 -o[0] "$work/$name-gmic.png" >/dev/null 2>&1
  tg=$(ms "$t")
  read -r size marked < <("$tool" info "$src" "$mask")
  for m in larkfen:$tl larkfen_smoothing:$ts telea:$tt ns:$tn gmic:$tg; do
    method=${m%%:*} time=${m#*:}
    read -r psnr ssim < <("$tool" score "$src" "$mask" "$work/$name-$method.png")
    echo "| $name | $size | $marked | $method | $time | $psnr | $ssim |"
  done
done
