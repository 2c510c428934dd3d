#!/usr/bin/env python3
"""Writes what the PSD structure tests compare against, as decoded by the
reference reader: for every input file one text file in OUT_DIR named after
the input's path below ROOT, with "/" replaced by "__".

Usage: psd_reference.py ROOT OUT_DIR FILE...

Lines (numbers decimal, byte strings hex):
  header WIDTH HEIGHT DEPTH MODE CHANNELS VERSION
  palette HEX                      colour-mode data when it is 768 bytes
  merged INDEX HEX                 each merged channel's decoded bytes
  composite CHANNELS HEX           an RGB merged image with more than three channels
                                   as the reference shows it (its white matte
                                   removed), little-endian 32-bit floats
  layer INDEX TOP LEFT BOTTOM RIGHT OPACITY CLIPPING FLAGS KEYHEX NAMEHEX
  luni HEX                         the unicode name as UTF-16BE, when present
  section KIND KEYHEX              the section divider type and its blend key ("-" none)
  mask TOP LEFT BOTTOM RIGHT COLOR FLAGS
  ranges HEX                       all blending ranges, composite first
  channel ID WIDTH HEIGHT HEX      each channel's decoded bytes
  error TEXT                       the reference reader failed
"""
import os
import sys

from psd_tools import PSDImage
from psd_tools.constants import Tag
from psd_tools.psd import PSD


def layer_infos(psd):
    info = psd.layer_and_mask_information
    if info is None:
        return
    if info.layer_info is not None and info.layer_info.layer_records:
        yield info.layer_info
    blocks = info.tagged_blocks
    if blocks is not None:
        for tag in (Tag.LAYER_16, Tag.LAYER_32):
            data = blocks.get_data(tag)
            if data is not None and data.layer_records:
                yield data


def dump(path):
    lines = []
    with open(path, "rb") as f:
        psd = PSD.read(f)
    h = psd.header
    lines.append("header %d %d %d %d %d %d" % (h.width, h.height, h.depth, int(h.color_mode),
                                               h.channels, h.version))
    cmd = psd.color_mode_data.value
    if len(cmd) == 768:
        lines.append("palette " + bytes(cmd).hex())
    try:
        for i, data in enumerate(psd.image_data.get_data(h, split=True)):
            lines.append("merged %d %s" % (i, data.hex()))
    except Exception as e:  # noqa: BLE001 - the reference gives up on some files
        lines.append("error merged %s" % type(e).__name__)
    if int(h.color_mode) == 3 and h.channels > 3:
        try:
            image = PSDImage.open(path).numpy()
            lines.append("composite %d %s" % (image.shape[2], image.astype("<f4").tobytes().hex()))
        except Exception as e:  # noqa: BLE001
            lines.append("error composite %s" % type(e).__name__)
    index = 0
    for info in layer_infos(psd):
        for record, channels in zip(info.layer_records, info.channel_image_data):
            name = record.name.encode("latin-1", "replace").hex()
            lines.append("layer %d %d %d %d %d %d %d %d %s %s" % (
                index, record.top, record.left, record.bottom, record.right, record.opacity,
                record.clipping.value if hasattr(record.clipping, "value") else int(record.clipping),
                int(record.flags.tobytes()[0]) if hasattr(record.flags, "tobytes") else 0,
                record.blend_mode.value.hex(), name or "-"))
            uni = record.tagged_blocks.get_data(Tag.UNICODE_LAYER_NAME)
            if uni is not None:
                lines.append("luni " + (uni.encode("utf-16-be", "surrogatepass").hex() or "-"))
            section = record.tagged_blocks.get_data(Tag.SECTION_DIVIDER_SETTING)
            if section is not None:
                # Only a block of 12 bytes carries the key for the reader under
                # test; a longer one (with a sub-type) gives the type alone.
                key = "-"
                if section.blend_mode is not None and section.sub_type is None:
                    key = section.blend_mode.value.hex()
                lines.append("section %d %s" % (int(section.kind), key))
            m = record.mask_data
            if m is not None:
                flags = m.flags.tobytes()[0] if hasattr(m.flags, "tobytes") else 0
                lines.append("mask %d %d %d %d %d %d" % (m.top, m.left, m.bottom, m.right,
                                                        m.background_color, flags))
            ranges = record.blending_ranges
            raw = b""
            listed = [] if ranges.composite_ranges is None else [ranges.composite_ranges]
            for pair in listed + list(ranges.channel_ranges or []):
                for part in pair:
                    raw += bytes([part[0] >> 8 & 255, part[0] & 255, part[1] >> 8 & 255, part[1] & 255])
            lines.append("ranges " + (raw.hex() or "-"))
            for info_entry, channel in zip(record.channel_info, channels):
                cid = int(info_entry.id)
                if cid == -2 and m is not None and m.real_flags is None or cid == -2 and m is not None:
                    w, hh = m.right - m.left, m.bottom - m.top
                else:
                    w, hh = record.right - record.left, record.bottom - record.top
                try:
                    data = channel.get_data(w, hh, h.depth, h.version)
                    lines.append("channel %d %d %d %s" % (cid, w, hh, data.hex() or "-"))
                except Exception as e:  # noqa: BLE001
                    lines.append("channel %d %d %d error-%s" % (cid, w, hh, type(e).__name__))
            index += 1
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
