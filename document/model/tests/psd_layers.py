#!/usr/bin/env python3
"""Writes what the blend-mode composite tests need of a layered editor file:
the canvas, each layer's pixels, offset, opacity and blend mode, and the
merged image stored in the file. Nothing is composited here.

Usage: psd_layers.py FILE OUT_DIR

OUT_DIR receives "layers.txt" (one line "canvas W H", then one line
"layer INDEX LEFT TOP WIDTH HEIGHT OPACITY MODE" per layer, bottom first),
"layer_INDEX.rgba" and "merged.rgba", all straight 8-bit RGBA rows.
"""
import os
import sys

from psd_tools import PSDImage


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    psd = PSDImage.open(sys.argv[1])
    out = sys.argv[2]
    lines = ["canvas %d %d" % psd.size]
    for index, layer in enumerate(psd):
        image = layer.topil()
        if image is None:
            continue
        image = image.convert("RGBA")
        mode = str(layer.blend_mode).split(".")[-1].lower()
        left, top = layer.offset
        lines.append("layer %d %d %d %d %d %d %s" % (index, left, top, image.size[0], image.size[1],
                                                      layer.opacity, mode))
        with open(os.path.join(out, "layer_%d.rgba" % index), "wb") as f:
            f.write(image.tobytes())
    merged = psd.topil().convert("RGBA")
    with open(os.path.join(out, "merged.rgba"), "wb") as f:
        f.write(merged.tobytes())
    with open(os.path.join(out, "layers.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
