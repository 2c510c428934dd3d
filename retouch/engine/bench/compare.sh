#!/usr/bin/env bash
# Side-by-side of the area fill with OpenCV's inpaint (Telea, Navier-Stokes,
# and the fast frequency-selective reconstruction as method fsr)
# and G'MIC's patch-based inpaint on photographs with random marks:
# time (G'MIC's includes reading and writing its files), and PSNR / SSIM / bias
# (mean level of the filled pixels less the original's) over the marked pixels
# against the untouched original, PSNR on the rim (the marked pixels within 3
# pixels of an unmarked one) and the count of strong edges along rows and
# columns against the original's (edges; square blocks raise it).
#   compare.sh BUILD_DIR WORK_DIR PERCENT IMAGE...
# SIZE_W and SIZE_H, when set, resample every image to that size first.
# KIND lists the kinds of marks: thin (random scratches 2 to 4 px, the
# default), thick (scratches 5 to 8 px), hair, dust, blob, border (a blob at
# the picture's edge), stroke (brush strokes 30 to 80 pixels wide), wide
# (scratches 8 to 30 pixels wide in every direction) or hairblob (hairs
# running into blobs).
# PAINT=R,G,B paints the marked pixels that colour before any method runs, as
# the damage of a real photograph lies under its marks; unset, the original
# pixels stay there.
# METHODS lists the methods to run (default: larkfen telea fsr; also
# larkfen_nofast, larkfen_smoothing, ns and gmic); larkfen_nofast is the fill
# with Fast Processing off, the full-scale search. FILL_ARGS go to every
# larkfen method's fill.
# After the rows, a summary gives per kind and size the mean PSNR and time of
# each method side by side.
# BUILD_DIR holds retouch/engine/larkfen_fill and retouch/engine/inpaint_compare (a Release build).
set -euo pipefail
build=$1 work=$2 percent=$3
shift 3
fill="$build/retouch/engine/larkfen_fill"
tool="$build/retouch/engine/inpaint_compare"
kinds=${KIND:-thin}
methods=${METHODS:-larkfen telea fsr}
read -r -a extra <<< "${FILL_ARGS:-}"
mkdir -p "$work"
rows="$work/rows.txt"
: > "$rows"

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
# The fill's own time (without reading and writing the files).
filltime() { sed -n 's/.*filled in \([0-9]*\) ms.*/\1/p'; }

echo "| image | size | marks | marked | paint | method | time (ms) | PSNR (dB) | rim PSNR (dB) | SSIM | bias | edges |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for kind in $kinds; do
for image in "$@"; do
  name=$(basename "${image%.*}")
  src="$work/$name.png"
  "$tool" resize "$image" "$src" "${SIZE_W:-0}" "${SIZE_H:-0}"
  mask="$work/$name-$kind-mask.png"
  "$tool" mask "$src" "$mask" 1 "$percent" "$kind"
  input="$src"
  if [ -n "${PAINT:-}" ]; then
    input="$work/$name-$kind-painted.png"
    "$tool" paint "$src" "$mask" "$input" "$PAINT"
  fi
  read -r size marked < <("$tool" info "$src" "$mask")
  for method in $methods; do
    out="$work/$name-$kind-$method.png"
    case $method in
      larkfen) time=$("$fill" "$input" "$mask" "$out" "${extra[@]}" | filltime) ;;
      larkfen_nofast) time=$("$fill" "$input" "$mask" "$out" --no-fast "${extra[@]}" | filltime) ;;
      larkfen_smoothing) time=$("$fill" "$input" "$mask" "$out" --smoothing "${extra[@]}" | filltime) ;;
      telea | ns | fsr) time=$("$tool" opencv "$input" "$mask" "$out" "$method") ;;
      gmic)
        t=$(date +%s%N)
        gmic -v - "$input" "$mask" -inpaint[0] [1],7,16,0.1,1,0,0,0.05,10,1 -o[0] "$out" >/dev/null 2>&1
        time=$(ms "$t") ;;
      *) echo "unknown method $method" >&2; exit 2 ;;
    esac
    read -r psnr rim ssim bias edges < <("$tool" score "$src" "$mask" "$out")
    echo "| $name | $size | $kind | $marked | ${PAINT:-none} | $method | $time | $psnr | $rim | $ssim | $bias | $edges |"
    echo "$kind $size $method $time $psnr" >> "$rows"
  done
done
done
echo
awk -v methods="$methods" '
  { key = $1 " " $2; if (!(key in seen)) { seen[key] = 1; order[++k] = key }
    n[key, $3]++; t[key, $3] += $4; p[key, $3] += $5 }
  END {
    m = split(methods, names, " ")
    head = "| marks | size |"; rule = "|---|---|"
    for (i = 1; i <= m; ++i) { head = head " " names[i] " PSNR | ms |"; rule = rule "---|---|" }
    print head; print rule
    for (j = 1; j <= k; ++j) {
      split(order[j], ks, " "); line = "| " ks[1] " | " ks[2] " |"
      for (i = 1; i <= m; ++i) {
        c = n[order[j], names[i]]
        line = line (c ? sprintf(" %.2f | %.0f |", p[order[j], names[i]] / c, t[order[j], names[i]] / c) : " - | - |")
      }
      print line
    }
  }' "$rows"
