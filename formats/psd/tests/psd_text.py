#!/usr/bin/env python3
"""Prints the type layers of a PSD or PSB file as the reference reader sees
them, one JSON object a line: {"text", "runs" (style-run lengths), "fonts"}.

Usage: psd_text.py FILE
"""
import json
import sys

from psd_tools import PSDImage


def plain(value):
    return getattr(value, "value", value)


def main():
    image = PSDImage.open(sys.argv[1])
    for layer in image.descendants():
        if layer.kind != "type":
            continue
        runs = [int(plain(v)) for v in layer.engine_dict["StyleRun"]["RunLengthArray"]]
        fonts = [str(plain(f["Name"])).strip("'") for f in layer.resource_dict["FontSet"]]
        print(json.dumps({"text": layer.text, "runs": runs, "fonts": fonts}))


if __name__ == "__main__":
    main()
