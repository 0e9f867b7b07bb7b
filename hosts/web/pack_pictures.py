#!/usr/bin/python3
"""Rewrites the PNG pictures of the web's asset package as lossless WebP: NAME.png becomes
NAME.webp, which the web host's file layer finds when the game asks for NAME.png. Every
pixel stays as it was (checked here); a picture WebP does not make smaller stays a PNG.

Usage: pack_pictures.py PACKAGE_DIR"""

import concurrent.futures
import io
import os
import sys

from PIL import Image, ImageChops


def as_webp(path):
    with Image.open(path) as png:
        png.load()
        picture = png.convert("RGBA")
    out = io.BytesIO()
    # exact keeps the colour under transparent pixels, which filtering at the edges shows.
    picture.save(out, "WEBP", lossless=True, quality=100, method=6, exact=True)
    data = out.getvalue()
    with Image.open(io.BytesIO(data)) as back:
        if ImageChops.difference(back.convert("RGBA"), picture).getbbox() is not None:
            raise SystemExit("pack_pictures: %s changed when written as WebP" % path)
    return data


def pack(path):
    size = os.path.getsize(path)
    data = as_webp(path)
    if len(data) < size:
        with open(path[:-len(".png")] + ".webp", "wb") as f:
            f.write(data)
        os.remove(path)
    return size, min(size, len(data))


def main():
    folder = sys.argv[1]
    paths = [os.path.join(root, name) for root, _, files in os.walk(folder)
             for name in sorted(files) if name.endswith(".png")]
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        sizes = list(pool.map(pack, paths))
    print("web: pictures %.2f MB as PNG, %.2f MB packed" % (
        sum(s[0] for s in sizes) / 1e6, sum(s[1] for s in sizes) / 1e6))


if __name__ == "__main__":
    main()
