#!/usr/bin/env python3
"""Writes the layer tree of PSD and PSB files as the reference reader builds
it, for the tree comparison of the format tests: one text file per input in
OUT_DIR, named after the input's path below ROOT with "/" replaced by "__".

Usage: psd_tree.py ROOT OUT_DIR FILE...

Lines (numbers decimal, byte strings hex, layers in the reader's order:
each group's members bottom first, a group before its members):
  header WIDTH HEIGHT DEPTH MODE
  merged HEX                       the first merged channel's decoded bytes
  layer DEPTH GROUP NAMEHEX VISIBLE OPACITY KEYHEX LEFT TOP RIGHT BOTTOM
  mask LEFT TOP RIGHT BOTTOM COLOR FLAGS
  channel ID HEX                   the decoded bytes of the layer's channels
  error TEXT                       the reference reader failed
"""
import os
import sys

from psd_tools import PSDImage
from psd_tools.constants import Tag


def record_size(record, cid):
    m = record.mask_data
    if cid == -2 and m is not None:
        return m.right - m.left, m.bottom - m.top
    return record.right - record.left, record.bottom - record.top


def walk(group, depth, header, lines):
    for layer in group:
        r = layer._record
        # The record's key, replaced by the section block's only when the
        # block has no sub-type (12 bytes), as the reader under test does.
        key = r.blend_mode
        section = r.tagged_blocks.get_data(Tag.SECTION_DIVIDER_SETTING) if r.tagged_blocks else None
        if section is not None and section.blend_mode is not None and section.sub_type is None:
            key = section.blend_mode
        lines.append("layer %d %d %s %d %d %s %d %d %d %d" % (
            depth, 1 if layer.is_group() else 0, (layer.name.encode("utf-8").hex() or "-"),
            1 if layer.visible else 0, layer.opacity, key.value.hex(),
            r.left, r.top, r.right, r.bottom))
        m = r.mask_data
        if m is not None:
            flags = m.flags.tobytes()[0] if hasattr(m.flags, "tobytes") else 0
            lines.append("mask %d %d %d %d %d %d" % (m.left, m.top, m.right, m.bottom, m.background_color, flags))
        if not layer.is_group():
            for info, channel in zip(r.channel_info, layer._channels):
                cid = int(info.id)
                w, h = record_size(r, cid)
                try:
                    data = channel.get_data(w, h, header.depth, header.version)
                    lines.append("channel %d %s" % (cid, data.hex() or "-"))
                except Exception:  # noqa: BLE001 - a damaged channel is left out
                    pass
        if layer.is_group():
            walk(layer, depth + 1, header, lines)


def dump(path):
    psd = PSDImage.open(path)
    h = psd._record.header
    lines = ["header %d %d %d %d" % (h.width, h.height, h.depth, int(h.color_mode))]
    try:
        data = psd._record.image_data.get_data(h, split=True)
        lines.append("merged " + (data[0].hex() or "-"))
    except Exception:  # noqa: BLE001
        pass
    walk(psd, 0, h, lines)
    return lines


def main():
    if len(sys.argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    root, out = sys.argv[1], sys.argv[2]
    for path in sys.argv[3:]:
        name = os.path.relpath(path, root).replace("/", "__")
        try:
            lines = dump(path)
        except Exception as e:  # noqa: BLE001
            lines = ["error %s %s" % (type(e).__name__, str(e).replace("\n", " "))]
        with open(os.path.join(out, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
