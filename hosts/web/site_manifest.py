#!/usr/bin/env python3
"""Names one build of the site: writes build.js (the build's id and every file's size and
SHA-256, for the page's progress bar and its check of what arrived) and sw.js (the service
worker, from its template, with the same list inlined so that any changed file makes a new
worker and a new cached set). Then writes FILE.gz and FILE.br beside each file that
compresses, for servers that send those as they are (scripts/web does).

The id is made from the files' contents: two builds of the same files share it, and the
files of two different builds are never taken for one set.

Usage: site_manifest.py SITE_DIR SW_TEMPLATE"""

import gzip
import hashlib
import json
import os
import sys

import brotli

WRITTEN = ("build.js", "sw.js")
PRECOMPRESSED = (".gz", ".br")
# Pictures are compressed already.
COMPRESSIBLE = (".html", ".css", ".js", ".wasm", ".data", ".webmanifest")


def site_files(site):
    names = []
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if path in WRITTEN or path.endswith(PRECOMPRESSED):
                continue
            names.append(path)
    return sorted(names)


def describe(site):
    files = {}
    whole = hashlib.sha256()
    for name in site_files(site):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        digest = hashlib.sha256(data).hexdigest()
        files[name] = {"size": len(data), "sha256": digest}
        whole.update(("%s %s\n" % (name, digest)).encode())
    return {"id": whole.hexdigest()[:16], "files": files}


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def write_compressed(site):
    """Writes NAME.gz and NAME.br for each compressible file; returns the gzip sizes."""
    sizes = {}
    for name in site_files(site) + list(WRITTEN):
        path = os.path.join(site, name)
        with open(path, "rb") as f:
            data = f.read()
        if not name.endswith(COMPRESSIBLE):
            sizes[name] = len(data)
            continue
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        sizes[name] = len(packed)
        for suffix, body in ((".gz", packed), (".br", brotli.compress(data, quality=11))):
            try:
                with open(path + suffix, "rb") as f:
                    if f.read() == body:
                        continue
            except FileNotFoundError:
                pass
            with open(path + suffix + ".tmp", "wb") as f:
                f.write(body)
            os.replace(path + suffix + ".tmp", path + suffix)
    return sizes


def main():
    site, template = sys.argv[1], sys.argv[2]
    build = describe(site)
    text = json.dumps(build, indent=1, sort_keys=True)
    write_if_changed(os.path.join(site, "build.js"),
                     "// Written by the build: this build's id and files.\nself.PitCrewBuild = %s;\n" % text)
    with open(template, encoding="utf-8") as f:
        worker = f.read()
    write_if_changed(os.path.join(site, "sw.js"), worker.replace("@BUILD@", text))
    packed = write_compressed(site)
    print("web: build %s, %d files, %.2f MB, %.2f MB gzipped" % (
        build["id"], len(build["files"]), sum(f["size"] for f in build["files"].values()) / 1e6,
        sum(packed.values()) / 1e6))


if __name__ == "__main__":
    main()
