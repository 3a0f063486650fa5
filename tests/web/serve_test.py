#!/usr/bin/env python3
"""scripts/web-serve gives a player the page's four files, gzipped where the browser takes it,
and nothing else of the build folder beside them: not CMake's cache, not ninja's files, not a
linked tests/ folder, however the path is written.

    serve_test.py SCRIPTS_WEB_SERVE
"""
import gzip
import os
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def get(port, path, headers=None):
    request = urllib.request.Request("http://127.0.0.1:%d%s" % (port, path), headers=headers or {})
    try:
        with urllib.request.urlopen(request, timeout=10) as r:
            return r.status, dict(r.headers), r.read()
    except urllib.error.HTTPError as e:
        return e.code, dict(e.headers), e.read()


def main():
    serve = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory() as work:
        web = os.path.join(work, "web")
        os.makedirs(os.path.join(web, "tests"))
        page = {
            "index.html": b"<!doctype html><title>Cauldron</title>" + b" " * 4000,
            "index.js": b"var Module = {};\n" * 500,
            "index.wasm": b"\0asm\1\0\0\0" + bytes(range(256)) * 40,
            "index.data": os.urandom(3000),  # does not shrink: sent as it is
        }
        for name, body in page.items():
            with open(os.path.join(web, name), "wb") as f:
                f.write(body)
        for name in ("CMakeCache.txt", "build.ninja", "libcauldron_game.a", "tests/buy.script"):
            with open(os.path.join(web, name), "w") as f:
                f.write("not for players\n")
        extra = os.path.join(work, "boil.script")
        with open(extra, "w") as f:
            f.write("wait 1\n")
        port = free_port()
        server = subprocess.Popen([serve, web, str(port), "--also", "/boil.script=" + extra],
                                  stderr=subprocess.DEVNULL)
        try:
            for _ in range(100):
                try:
                    socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                    break
                except OSError:
                    time.sleep(0.05)
            for path, name in [("/", "index.html")] + [("/" + n, n) for n in page]:
                status, headers, body = get(port, path)
                if status != 200 or body != page[name]:
                    problems.append("%s: %d, %d bytes" % (path, status, len(body)))
                status, headers, body = get(port, path, {"Accept-Encoding": "gzip, deflate"})
                packed = headers.get("Content-Encoding") == "gzip"
                if name == "index.data":
                    if packed or body != page[name]:
                        problems.append("%s: sent gzipped although it does not shrink" % path)
                elif status != 200 or not packed or gzip.decompress(body) != page[name]:
                    problems.append("%s: not sent gzipped to a browser that takes it (%s)"
                                    % (path, headers.get("Content-Encoding")))
                # A browser that refuses gzip gets the file as it is.
                status, headers, body = get(port, path, {"Accept-Encoding": "gzip;q=0"})
                if "Content-Encoding" in headers or body != page[name]:
                    problems.append("%s: gzipped for a browser that refuses it" % path)
            if get(port, "/index.wasm")[1].get("Content-Type") != "application/wasm":
                problems.append("index.wasm is not served as application/wasm")
            status, headers, _ = get(port, "/index.js")
            status, _, _ = get(port, "/index.js", {"If-None-Match": headers.get("ETag", "")})
            if status != 304:
                problems.append("a request for the index.js it has got %d, not 304" % status)
            if get(port, "/boil.script")[2] != b"wait 1\n":
                problems.append("--also does not serve its file")
            for path in ("/CMakeCache.txt", "/build.ninja", "/libcauldron_game.a",
                         "/tests/buy.script", "/tests/", "/../CMakeCache.txt",
                         "/%2e%2e/CMakeCache.txt", "/index.html/../CMakeCache.txt",
                         "//CMakeCache.txt", "/./index.html/.."):
                status, _, body = get(port, path)
                if status != 404:
                    problems.append("%s is served (%d, %d bytes)" % (path, status, len(body)))
        finally:
            server.terminate()
            server.wait(timeout=10)
    for p in problems:
        print("web-serve test: " + p, file=sys.stderr)
    if problems:
        sys.exit(1)
    print("web-serve test: passed")


if __name__ == "__main__":
    main()
