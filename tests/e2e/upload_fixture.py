#!/usr/bin/env python3
"""A loopback stand-in for the file host, for the end-to-end runs.

Usage: upload_fixture.py <port file> <folder>
Listens on 127.0.0.1 at a free port and writes the port to <port file>. Each POST's body is
kept as <folder>/upload-<n>.bin (n from 1) and answered with the link
https://files.example/<n>.png, as the host answers an upload.
"""
import os
import sys
import threading

from fixture_server import QuietHandler, serve

port_file, folder = sys.argv[1], sys.argv[2]
lock = threading.Lock()
count = 0


class Handler(QuietHandler):
    def do_POST(self):
        global count
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        with lock:
            count += 1
            n = count
        path = os.path.join(folder, "upload-%d.bin" % n)
        with open(path + ".tmp", "wb") as f:
            f.write(body)
        os.replace(path + ".tmp", path)
        self.reply(200, "text/plain", ("https://files.example/%d.png" % n).encode())


serve(port_file, Handler)
