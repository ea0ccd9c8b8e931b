#!/usr/bin/env python3
"""A loopback stand-in for the weather's web services, for the end-to-end runs.

Usage: weather_fixture.py <port file> <request log> [WMO code]
Listens on 127.0.0.1 at a free port, writes the port to <port file>, and answers the IP
location, forecast and air-quality paths with small JSON bodies in their services' shapes
(the forecast with the given code, by day). Every request target goes to <request log>.
With WEATHER_FIXTURE_DOWN_WHILE=<file> in the environment, every request is answered 503
while that file exists (a service that is down). With WEATHER_FIXTURE_TIMES=<file>, each
request also goes to that file as "<seconds since the epoch> <target>", when it arrived.
"""
import json
import os
import sys
import time

from fixture_server import QuietHandler, serve

port_file, log_file = sys.argv[1], sys.argv[2]
code = int(sys.argv[3]) if len(sys.argv) > 3 else 63
down_while = os.environ.get("WEATHER_FIXTURE_DOWN_WHILE", "")
times_file = os.environ.get("WEATHER_FIXTURE_TIMES", "")

ANSWERS = {
    "/": {"latitude": 16.46, "longitude": 107.59, "city": "Huế"},
    "/json/": {"latitude": 16.46, "longitude": 107.59, "city": "Huế"},
    "/v1/forecast": {"current": {"temperature_2m": 21.4, "weather_code": code, "is_day": 1,
                                 "relative_humidity_2m": 88, "apparent_temperature": 22.6,
                                 "wind_speed_10m": 11.5}},
    "/v1/air-quality": {"current": {"us_aqi": 42}},
}


class Handler(QuietHandler):
    def do_GET(self):
        with open(log_file, "a", encoding="utf-8") as log:
            log.write(self.path + "\n")
        if times_file:
            with open(times_file, "a", encoding="utf-8") as times:
                times.write("%.3f %s\n" % (time.time(), self.path))
        if down_while and os.path.exists(down_while):
            self.send_response(503)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        answer = ANSWERS.get(self.path.split("?", 1)[0])
        body = json.dumps(answer if answer is not None else {"error": True}).encode()
        self.reply(200 if answer is not None else 404, "application/json", body)


serve(port_file, Handler)
