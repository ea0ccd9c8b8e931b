#!/usr/bin/env python3
"""A loopback stand-in for the translator's web service, for the end-to-end runs.

Usage: translate_fixture.py <port file> <request log>
Listens on 127.0.0.1 at a free port, writes the port to <port file>, answers
/translate_a/single with one translated piece ("Xin chào") and the detected language "en",
and writes every request target to <request log>.
"""
import json
import sys

from fixture_server import QuietHandler, serve

port_file, log_file = sys.argv[1], sys.argv[2]


class Handler(QuietHandler):
    def do_GET(self):
        with open(log_file, "a", encoding="utf-8") as log:
            log.write(self.path + "\n")
        known = self.path.split("?", 1)[0] == "/translate_a/single"
        body = json.dumps([[["Xin chào", "Hello", None]], None, "en"] if known else {}).encode()
        self.reply(200 if known else 404, "application/json", body)


serve(port_file, Handler)
