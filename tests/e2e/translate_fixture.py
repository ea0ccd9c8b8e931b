#!/usr/bin/env python3
"""A loopback stand-in for the translator's web service, for the end-to-end runs.

Usage: translate_fixture.py <port file> <request log>
Listens on 127.0.0.1 at a free port, writes the port to <port file>, answers
/translate_a/single with one translated piece ("Xin chào") and the detected language "en",
and writes every request target to <request log>.
"""
import http.server
import json
import os
import sys

port_file, log_file = sys.argv[1], sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(log_file, "a", encoding="utf-8") as log:
            log.write(self.path + "\n")
        known = self.path.split("?", 1)[0] == "/translate_a/single"
        body = json.dumps([[["Xin chào", "Hello", None]], None, "en"] if known else {}).encode()
        self.send_response(200 if known else 404)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w", encoding="utf-8") as f:
    f.write(str(server.server_address[1]))
os.replace(port_file + ".tmp", port_file)
server.serve_forever()
